#include "scripts/common/SceneSwitching.h"

#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"

namespace scripts {

using quorvel::api::ScriptScenes;

ScriptScenes::TransitionPtr makeTransition(const TransitionValues& values) {
  switch (values.kind) {
    case TransitionKind::fadeOut: return ScriptScenes::createFadeOut(values.seconds, values.color);
    case TransitionKind::fadeIn: return ScriptScenes::createFadeIn(values.seconds, values.color);
    case TransitionKind::circleIn: return ScriptScenes::createCircleIn(values.seconds, values.color);
  }
  return nullptr;
}

void switchToScene(int32_t scene, const ScriptScenes::TransitionPtr& leave, const ScriptScenes::TransitionPtr& enter) {
  const auto& scenes = quorvel::models::GameModel::get()->scenes;
  const auto found = scenes.find(scene);
  if (found == scenes.end() || !found->second) return;
  ScriptScenes::switchScene(found->second->getID(), leave, enter);
}

void switchToScene(int32_t scene, const TransitionValues& leave, const TransitionValues& enter) {
  switchToScene(scene, makeTransition(leave), makeTransition(enter));
}

}  // namespace scripts
