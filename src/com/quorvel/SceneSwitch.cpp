// The engine's scene switch: the per-frame swap of transitions and scenes,
// and entering a scene at once. Loading and clean-up are SceneLoading.cpp.
#include "com/quorvel/SceneSwitch.h"

#include "com/quorvel/Engine.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "runtime/Error.h"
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
      .field("gravityY", &SceneSwitch::gravityY)
      .field("behaviors", &SceneSwitch::behaviors)
      .field("camera", &SceneSwitch::camera)
      .field("actorsToCreate", &SceneSwitch::actorsToCreate)
      .method("loadScene", &Engine::loadScene)
      .method("cleanup", &Engine::cleanup)
      .method("initPhysics", &Engine::initPhysics)
      .method("loadTerrain", &Engine::loadTerrain)
      .method("loadActors", &Engine::loadActors)
      .method("loadCamera", &Engine::loadCamera)
      .method("loadDeferredActors", &Engine::loadDeferredActors)
      .method("initActorScripts", &Engine::initActorScripts)
      .method("createActorInNextScene", &Engine::createActorInNextScene)
      .staticMethod("initBehaviors", +[](std::shared_ptr<behavior::BehaviorManager> manager, Dynamic values,
                                         Dynamic parent, std::shared_ptr<Engine> game, bool initialize) {
        // initBehaviors takes the manager by reference, so a null one from a script is turned into
        // a runtime error before it is dereferenced.
        if (!manager) runtime::throwNullReference();
        Engine::initBehaviors(*manager, values, parent, game.get(), initialize);
      });
}

Dynamic callTransition(const runtime::ObjectPtr& transition, const char* operation) {
  return transition ? transition->callMethod(operation, {}) : Dynamic();
}

// Runs one frame of a switch. The result is true while a leave transition is set, including the
// call that enters the next scene; otherwise it is sceneInitialized.
bool Engine::swapScenes() {
  if (leave) {
    // Tweens are advanced before the transition is asked whether it is complete, so one that ends
    // in this frame is noticed in this frame.
    kit::Actuate::update();
    if (callTransition(leave, "isComplete").toBool()) {
      callTransition(leave, "deactivate");
      // The enter transition is started before the next scene is loaded; one that already reports
      // itself complete is not started.
      if (enter && !callTransition(enter, "isComplete").toBool()) {
        callTransition(enter, "start");
        if (leave) callTransition(leave, "cleanup");
      }
      enterScene();
    }
    return true;
  }
  // Reached only with no leave transition set, so the enter transition is finished in a later call
  // than the one that loaded the scene.
  if (enter && callTransition(enter, "isComplete").toBool()) {
    callTransition(enter, "deactivate");
    callTransition(enter, "cleanup");
    // Dropping the reference keeps the next frame from deactivating and cleaning up the same
    // transition again.
    enter = nullptr;
  }
  return sceneInitialized;
}

// Clears the leave transition first, so the next swapScenes call does not enter the scene a second
// time. The old scene is cleaned up before the new one loads, and sceneInitialized stays false
// until loading has returned.
void Engine::enterScene() {
  leave = nullptr;
  sceneInitialized = false;
  cleanup();
  loadScene(sceneToEnter);
  sceneInitialized = true;
}

}  // namespace quorvel
