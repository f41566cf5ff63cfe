/*
 * Declares the bonus round's attributes for scene 56; its behaviour comes from LevelScene.
 */
#include "scripts/levels/BonusRound.h"

namespace scripts {

HELIX_DEFINE_SCRIPT(SceneEvents_56, levels::LevelScene) { levels::LevelScene::declareBonusRoundAttributes(c); }

}  // namespace scripts
