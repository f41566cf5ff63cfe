/*
 * Defines the script classes of phase 3 in play order, so scene 14 ("Phase 3-1") precedes 13; the
 * colours come from the rows, not from attributes here.
 */
#include "scripts/levels/PhaseThreeLevels.h"

namespace scripts {

HELIX_DEFINE_SCRIPT(SceneEvents_14, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_13, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_15, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }
HELIX_DEFINE_SCRIPT(SceneEvents_50, levels::LevelScene) { levels::LevelScene::declareAttributes(c); }

}  // namespace scripts
