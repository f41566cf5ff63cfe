// SceneSwitch: the engine's scene switch and scene loading state — the
// loaded scene, the scene to load next, the leave and enter transitions of
// a switch in progress, whether the scenes are being swapped, the scene's
// gravity, its behaviours, its run-time groups, its camera and the placed
// actors whose scripts wait for the end of the load.
//
// The swap (entering the next scene when the leave transition completes,
// dropping the enter transition when it completes) is the engine's, in
// SceneSwitch.cpp; scene loading and clean-up in SceneLoading.cpp.
//
// Depends on: runtime. Does not: draw transitions (they draw themselves),
// or hold the other parts' per-scene tables (layers, actors, regions: each
// part holds its own, scene loading makes and drops them).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::models {
class Actor;
class Scene;
}  // namespace quorvel::models
namespace quorvel::behavior {
class BehaviorManager;
}

namespace quorvel::engine {

struct SceneSwitch {
  std::shared_ptr<models::Scene> scene;  // the loaded scene; steps run only while it is set
  int sceneToEnter = 0;
  bool sceneInitialized = false;    // false while scenes are swapped
  runtime::ObjectPtr leave, enter;  // transitions, reached by name (start, isComplete, ...)
  double gravityX = 0, gravityY = 0;

  // The scene's own behaviours; null between scenes.
  std::shared_ptr<behavior::BehaviorManager> behaviors;
  // The camera actor (ID -1); null between scenes.
  std::shared_ptr<models::Actor> camera;
  // The scene's placed actors, from their creation to the start of their
  // scripts at the end of the load; null otherwise.
  runtime::Dynamic actorsToCreate;

  // Registers the switch's and the load's fields and operations by name on
  // the engine's class.
  static void describe(EngineClassBuilder& c);
};

// A scene the game cannot play: the initial scene is missing, or a scene's
// files cannot be read. Not a script-level error on purpose: no listener
// guard and no frame guard catches it, so it leaves the event loop and the
// application shows it in the error box and exits with -1, rather than
// leaving a window without a scene.
class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Calls a transition's operation by name (transitions are script-level
// objects); null for no transition.
runtime::Dynamic callTransition(const runtime::ObjectPtr& transition, const char* operation);

}  // namespace quorvel::engine
