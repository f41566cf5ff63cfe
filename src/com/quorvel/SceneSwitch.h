// SceneSwitch: the engine's scene switch state — the loaded scene, the scene
// to load next, the leave and enter transitions of a switch in progress and
// whether the scenes are being swapped.
//
// The swap (entering the next scene when the leave transition completes,
// dropping the enter transition when it completes), scene loading and
// clean-up are the engine's, in SceneSwitch.cpp.
//
// Depends on: runtime. Does not: draw transitions (they draw themselves).
#pragma once

#include "com/quorvel/EnginePart.h"
#include "runtime/Object.h"

namespace quorvel {

struct SceneSwitch {
  runtime::ObjectPtr scene;  // the loaded scene; steps run only while it is set
  int sceneToEnter = 0;
  bool sceneInitialized = false;    // false while scenes are swapped
  runtime::ObjectPtr leave, enter;  // transitions, reached by name (start, isComplete, ...)
  double gravityX = 0, gravityY = 0;

  // Registers the switch's fields by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

// Calls a transition's operation by name (transitions are script-level
// objects); null for no transition.
runtime::Dynamic callTransition(const runtime::ObjectPtr& transition, const char* operation);

}  // namespace quorvel
