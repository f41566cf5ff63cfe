// The engine's scene switch: the per-frame swap of transitions and scenes,
// entering a scene at once, and the (still empty) scene load and clean-up.
#include "com/quorvel/SceneSwitch.h"

#include "com/quorvel/Engine.h"
#include "com/quorvel/Input.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"

namespace quorvel {

using runtime::Dynamic;

void SceneSwitch::describe(EngineClassBuilder& c) {
  c.field("scene", &SceneSwitch::scene)
      .field("sceneToEnter", &SceneSwitch::sceneToEnter)
      .field("sceneInitialized", &SceneSwitch::sceneInitialized)
      .field("leave", &SceneSwitch::leave)
      .field("enter", &SceneSwitch::enter)
      .field("gravityX", &SceneSwitch::gravityX)
      .field("gravityY", &SceneSwitch::gravityY);
}

Dynamic callTransition(const runtime::ObjectPtr& transition, const char* operation) {
  return transition ? transition->callMethod(operation, {}) : Dynamic();
}

bool Engine::swapScenes() {
  if (leave) {
    kit::Actuate::update();
    if (callTransition(leave, "isComplete").toBool()) {
      callTransition(leave, "deactivate");
      if (enter && !callTransition(enter, "isComplete").toBool()) {
        callTransition(enter, "start");
        if (leave) callTransition(leave, "cleanup");
      }
      enterScene();
    }
    return true;
  }
  if (enter && callTransition(enter, "isComplete").toBool()) {
    callTransition(enter, "deactivate");
    callTransition(enter, "cleanup");
    enter = nullptr;
  }
  return sceneInitialized;
}

void Engine::enterScene() {
  leave = nullptr;
  sceneInitialized = false;
  cleanup();
  loadScene(sceneToEnter);
  sceneInitialized = true;
}

void Engine::loadScene(int32_t sceneID) {
  (void)sceneID;
  // Until scenes load from the game data, every scene is an empty one: no
  // layers, actors, regions or physics world.
  newListenerTables();
  tasks = Dynamic::array();
  scene = std::make_shared<runtime::Object>();
  sceneWidth = screenWidth;
  sceneHeight = screenHeight;
}

void Engine::cleanup() {
  scene = nullptr;
  tasks = Dynamic::array();
  clearListenerTables();
  Input::update();
}

}  // namespace quorvel
