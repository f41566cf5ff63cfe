// The endless bonus round, "Phase 5" (scene 56): the level frame with its
// row of the table of levels. Fifteen lives, the four colours, no goal and
// no win; its seconds are counted by the scene's count-up behaviour, and
// when the lives run out a short white fade leads to the result screen,
// which turns the seconds and the catches into the score.
//
// Depends on: LevelScene. Does not: register the class (LevelsStartup.cpp
// does).
#pragma once

#include "scripts/levels/LevelScene.h"

namespace scripts {

HELIX_LEVEL_SCENE(SceneEvents_56, 56)

}  // namespace scripts
