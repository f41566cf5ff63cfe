// The engine's scene switch: the per-frame swap of transitions and scenes,
// and entering a scene at once. Loading and clean-up are SceneLoading.cpp.
#include "com/quorvel/engine/SceneSwitch.h"

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using runtime::Dynamic;

void SceneSwitch::describe(EngineClassBuilder& c) {
  c.staticMethod(
      "initBehaviors", +[](std::shared_ptr<behavior::BehaviorManager> manager, Dynamic values, Dynamic parent,
                           std::shared_ptr<Engine> game, bool initialize) {
        if (!manager) runtime::throwNullReference();
        SceneSwitch::initBehaviors(*manager, values, parent, game.get(), initialize);
      });
  c.part(&Engine::scenes)
      .field("scene", &SceneSwitch::scene)
      .field("sceneToEnter", &SceneSwitch::sceneToEnter)
      .field("sceneInitialized", &SceneSwitch::sceneInitialized)
      .field("leave", &SceneSwitch::leave)
      .field("enter", &SceneSwitch::enter)
      .field("gravityX", &SceneSwitch::gravityX)
      .field("gravityY", &SceneSwitch::gravityY)
      .field("behaviors", &SceneSwitch::behaviors)
      .field("camera", &SceneSwitch::camera)
      .field("actorsToCreate", &SceneSwitch::actorsToCreate)
      .method("loadScene", &SceneSwitch::loadScene)
      .method("cleanup", &SceneSwitch::cleanup)
      .method("initPhysics", &SceneSwitch::initPhysics)
      .method("loadTerrain", &SceneSwitch::loadTerrain)
      .method("loadActors", &SceneSwitch::loadActors)
      .method("loadCamera", &SceneSwitch::loadCamera)
      .method("loadDeferredActors", &SceneSwitch::loadDeferredActors)
      .method("initActorScripts", &SceneSwitch::initActorScripts)
      .method("createActorInNextScene", &SceneSwitch::createActorInNextScene)
      .method("switchScene", &SceneSwitch::switchScene)
      .method("isTransitioning", &SceneSwitch::isTransitioning)
      .method("isTransitioningOut", &SceneSwitch::isTransitioningOut);
}

Dynamic callTransition(const runtime::ObjectPtr& transition, const char* operation) {
  return transition ? transition->callMethod(operation, {}) : Dynamic();
}

namespace {

bool isSet(const runtime::ObjectPtr& transition, const char* flag) {
  return transition && callTransition(transition, flag).toBool();
}

}  // namespace

void SceneSwitch::switchScene(int32_t sceneID, runtime::ObjectPtr leaving, runtime::ObjectPtr entering) {
  if (isTransitioning()) return;
  runtime::trace(Dynamic("Switching to scene " + std::to_string(sceneID)));
  // A transition object that finished in an earlier switch runs again.
  if (isSet(leaving, "isComplete")) callTransition(leaving, "reset");
  const auto lasts = [](const runtime::ObjectPtr& t) { return t && t->getField("duration").toFloat() != 0; };
  // No leave transition: complete at once, so the next frame swaps. No
  // enter transition: one that never starts, so nothing draws over the new
  // scene.
  if (!lasts(leaving)) leaving = std::make_shared<graphics::transitions::Transition>(0);
  if (!lasts(entering)) entering = std::make_shared<graphics::transitions::Transition>(1.0);
  leave = leaving;
  enter = entering;
  if (!isSet(leave, "isComplete")) callTransition(leave, "start");
  sceneToEnter = sceneID;
}

bool SceneSwitch::isTransitioning() { return isSet(enter, "isActive") || isSet(leave, "isActive"); }

bool SceneSwitch::isTransitioningOut() { return isSet(leave, "isActive"); }

bool SceneSwitch::swapScenes() {
  if (leave) {
    kit::Actuate::update();
    if (isSet(leave, "isComplete")) {
      callTransition(leave, "deactivate");
      enterScene();
    }
    return true;
  }
  if (isSet(enter, "isComplete")) {
    callTransition(enter, "deactivate");
    callTransition(enter, "cleanup");
    enter = nullptr;
  }
  return sceneInitialized;
}

void SceneSwitch::enterScene() {
  if (enter && !isSet(enter, "isComplete")) callTransition(enter, "start");
  // The leave transition's display objects go in every case: an enter
  // transition that is complete already (one reused from an earlier switch)
  // starts nothing that would cover them.
  if (leave) callTransition(leave, "cleanup");
  leave = nullptr;
  sceneInitialized = false;
  cleanup();
  loadScene(sceneToEnter);
  sceneInitialized = true;
}

}  // namespace quorvel::engine
