/*
 * Defines the script classes of phase 1, whose rows all keep the win banner, so each needs an
 * attribute list that suits that.
 */
#include "scripts/levels/PhaseOneLevels.h"

namespace scripts {

HELIX_DEFINE_SCRIPT(SceneEvents_0, levels::LevelScene) {
  levels::LevelScene::declareLeadingAttributes(c);
  // Spelled out because this level's own four attributes stand between the leading ones and the
  // last two, "Win Count" and "Success Window".
  c.attribute("x", "x", &SceneEvents_0::x)
      .attribute("y", "y", &SceneEvents_0::y)
      .attribute("angle", "angle", &SceneEvents_0::angle)
      .attribute("Initial Angle", "initAngle", &SceneEvents_0::initAngle)
      .attribute("Win Count", &LevelScene::_WinCount)
      .attribute("Success Window", &LevelScene::_SuccessWindow);
}
HELIX_DEFINE_SCRIPT(SceneEvents_7, levels::LevelScene) { levels::LevelScene::declareAttributesKeepingBanner(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_8, levels::LevelScene) { levels::LevelScene::declareAttributesKeepingBanner(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_45, levels::LevelScene) { levels::LevelScene::declareAttributesKeepingBanner(c); }

}  // namespace scripts
