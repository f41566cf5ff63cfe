// The four levels of phase 3, "Phase 3-1" to "Phase 3-4" (scenes 14, 13, 15
// and 50): the level frame with their rows of the table of levels, which
// add the colour selection.
//
// Depends on: LevelScene. Does not: register the classes (LevelsStartup.cpp
// does).
#pragma once

#include "scripts/levels/LevelScene.h"

namespace scripts {

HELIX_LEVEL_SCENE(SceneEvents_14, 14)
HELIX_LEVEL_SCENE(SceneEvents_13, 13)
HELIX_LEVEL_SCENE(SceneEvents_15, 15)
HELIX_LEVEL_SCENE(SceneEvents_50, 50)

}  // namespace scripts
