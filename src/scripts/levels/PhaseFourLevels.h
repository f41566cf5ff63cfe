// The four levels of phase 4, "Phase 4-1" to "Phase 4-4" (scenes 52 to 55):
// the level frame with their rows of the table of levels, in four colours,
// leaving in the step of the win.
//
// Depends on: LevelScene. Does not: register the classes (LevelsStartup.cpp
// does).
#pragma once

#include "scripts/levels/LevelScene.h"

namespace scripts {

HELIX_LEVEL_SCENE(SceneEvents_52, 52)
HELIX_LEVEL_SCENE(SceneEvents_53, 53)
HELIX_LEVEL_SCENE(SceneEvents_54, 54)
HELIX_LEVEL_SCENE(SceneEvents_55, 55)

}  // namespace scripts
