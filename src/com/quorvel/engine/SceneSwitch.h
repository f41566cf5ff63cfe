// SceneSwitch: the engine's scene switch and scene loading state — the
// loaded scene, the scene to load next, the leave and enter transitions of
// a switch in progress, whether the scenes are being swapped, the scene's
// gravity, its behaviours, its run-time groups, its camera and the placed
// actors whose scripts wait for the end of the load.
//
// The engine holds the switch as `scenes`. The swap (entering the next
// scene when the leave transition completes, dropping the enter transition
// when it completes) is in SceneSwitch.cpp, scene loading and clean-up in
// SceneLoading.cpp, the scene behaviours' messages in EngineBehaviors.cpp.
//
// Depends on: runtime. Does not: draw transitions (they draw themselves),
// or hold the other parts' per-scene tables (layers, actors, regions: each
// part holds its own, scene loading makes and drops them).
#pragma once

#include <cstdint>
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
namespace quorvel::models::actor {
class ActorType;
}
namespace quorvel::models::behaviors {
class AttachedBehaviors;
}

namespace quorvel::engine {

class SceneSwitch {
 public:
  explicit SceneSwitch(Engine& engine) : engine_(engine) {}
  SceneSwitch(const SceneSwitch&) = delete;
  SceneSwitch& operator=(const SceneSwitch&) = delete;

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

  // ---- scene switching requests (SceneSwitch.cpp)
  // Asks to leave for the scene `sceneID` behind the `leave` transition and
  // then to uncover it behind the `enter` one (null, or a duration of 0,
  // for none); ignored while a transition of the last switch is active.
  // The swap itself happens in a later frame (swapScenes).
  void switchScene(int32_t sceneID, runtime::ObjectPtr leave, runtime::ObjectPtr enter);
  // Whether the leave or the enter transition is active.
  bool isTransitioning();
  // Whether the leave transition is active.
  bool isTransitioningOut();
  // end of scene switching requests
  // ---- scenes (SceneSwitch.cpp: the swap; SceneLoading.cpp: loading and clean-up)
  // Builds the scene of that ID, or the initial scene when the game has no
  // such scene (or for -1). When the initial scene is missing too, or a
  // scene's files cannot be read, the game cannot go on: SceneLoadError.
  void loadScene(int32_t sceneID);
  // The first scene the game enters shows its start: data that leaves it
  // nothing of its own to draw (an atlas it lists that the game lacks, a
  // backdrop that cannot be shown, no image of the game readable) is
  // damaged, and ends the start with a SceneLoadError naming the fault.
  void requireSomethingToDraw();
  // Tears the loaded scene down: its layers' contents, behaviours, camera,
  // bodies and joints, actors, registries and listener tables, so that
  // nothing of it stays alive. Keeps the atlases, the game attributes and
  // the actors queued for the next scene.
  void cleanup();
  // Leaves the current scene for `sceneToEnter` at once: starts the enter
  // transition (unless it is complete), removes the leave transition's
  // display objects, drops it and swaps the scenes.
  void enterScene();
  // The frame's transition and scene swap; false when no step may run.
  bool swapScenes();
  // The steps of loadScene, each also reachable by name.
  void initPhysics();
  void loadTerrain();
  void loadActors();
  void loadCamera();
  void loadDeferredActors();
  void initActorScripts();
  // The atlas swap of loadScene: the atlases the new scene keeps or needs
  // loaded, the rest unloaded, and the requests between scenes emptied.
  void swapAtlases();
  // Queues an actor of the type for the next scene; nothing happens until
  // that scene loads, which puts it on its own layer of that order (0
  // front, 1 middle, 2 back).
  void createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                              int32_t layerOrder);
  // Attaches to `manager` a behaviour for every enabled instance of
  // `behaviorValues` (a string or int map of BehaviorInstance), built from
  // the game data's behaviour of that ID, owned by `parent` (the engine or
  // an actor); starts their scripts when `initialize` is set.
  static void initBehaviors(models::behaviors::AttachedBehaviors& manager, const runtime::Dynamic& behaviorValues,
                            const runtime::Dynamic& parent, Engine* game, bool initialize);
  // end of scenes
  // ---- the scene's behaviours (EngineBehaviors.cpp)
  // An attribute of one scene behaviour, and messages to one or to every
  // enabled one, through `behaviors`; between scenes they do nothing and
  // answer null.
  runtime::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
  void setValue(const std::string& behaviorName, const std::string& attributeName, const runtime::Dynamic& value);
  // args: an array of the message's arguments (anything else is none).
  runtime::Dynamic say(const std::string& behaviorName, const std::string& message, const runtime::Dynamic& args);
  runtime::Dynamic shout(const std::string& message, const runtime::Dynamic& args);
  static void describeBehaviors(EngineClassBuilder& c);
  // end of the scene's behaviours

 private:
  // Drops the half-built scene `next` and ends the game with why it could
  // not be played.
  [[noreturn]] void abandon(const std::shared_ptr<models::Scene>& next, const std::string& why);

  Engine& engine_;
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
