/*
 * Defines the script classes of phase 4, which declare only what LevelScene declares for them:
 * what sets the levels apart is in their rows, not in attributes.
 */
#include "scripts/levels/PhaseFourLevels.h"

namespace scripts {

HELIX_DEFINE_SCRIPT(SceneEvents_52, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_53, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_54, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_55, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }

}  // namespace scripts
