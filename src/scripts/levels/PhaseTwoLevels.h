// The four levels of phase 2, "Phase 2-1" to "Phase 2-4" (scenes 9, 10, 11
// and 51): the level frame with their rows of the table of levels.
//
// Depends on: LevelScene. Does not: register the classes (LevelsStartup.cpp
// does).
#pragma once

#include "scripts/levels/LevelScene.h"

namespace scripts {

HELIX_LEVEL_SCENE(SceneEvents_9, 9)
HELIX_LEVEL_SCENE(SceneEvents_10, 10)
HELIX_LEVEL_SCENE(SceneEvents_11, 11)
HELIX_LEVEL_SCENE(SceneEvents_51, 51)

}  // namespace scripts
