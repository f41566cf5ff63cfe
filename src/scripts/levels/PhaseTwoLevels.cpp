/*
 * Defines the script classes of phase 2 with the plain attribute list, not the banner-keeping one,
 * as their rows leave bannerKeeping at none.
 */
#include "scripts/levels/PhaseTwoLevels.h"

namespace scripts {

HELIX_DEFINE_SCRIPT(SceneEvents_9, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_10, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_11, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_51, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }

}  // namespace scripts
