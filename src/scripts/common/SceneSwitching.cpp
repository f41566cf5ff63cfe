/*
 * Builds transitions from plain values and switches scenes with them. The overload taking values
 * ends in the one taking pointers, so the scene check covers both.
 */
#include "scripts/common/SceneSwitching.h"

namespace scripts {

using quorvel::api::ScriptScenes;

ScriptScenes::TransitionPtr makeTransition(const TransitionValues& values) {
  switch (values.kind) {
    case TransitionKind::fadeOut: return ScriptScenes::createFadeOut(values.seconds, values.color);
    case TransitionKind::fadeIn: return ScriptScenes::createFadeIn(values.seconds, values.color);
    case TransitionKind::circleIn: return ScriptScenes::createCircleIn(values.seconds, values.color);
  }
  // Reached only by a kind outside the enumerators handled above.
  return nullptr;
}

void switchToScene(int32_t scene, const ScriptScenes::TransitionPtr& leave, const ScriptScenes::TransitionPtr& enter) {
  // An unknown scene id leaves the current scene running.
  if (!ScriptScenes::hasScene(scene)) return;
  ScriptScenes::switchScene(scene, leave, enter);
}

void switchToScene(int32_t scene, const TransitionValues& leave, const TransitionValues& enter) {
  switchToScene(scene, makeTransition(leave), makeTransition(enter));
}

}  // namespace scripts
