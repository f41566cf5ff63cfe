// The four levels of phase 1, "Phase 1-1" to "Phase 1-4" (scenes 0, 7, 8
// and 45): the level frame with their rows of the table of levels. They
// keep their win banner in "Success Window"; the first level also carries
// four attributes no listener uses, which the game data may set.
//
// Depends on: LevelScene. Does not: register the classes (LevelsStartup.cpp
// does).
#pragma once

#include "scripts/levels/LevelScene.h"

namespace scripts {

class SceneEvents_0 : public levels::LevelScene {
  HELIX_SCRIPT(SceneEvents_0)
 public:
  double x = 0;
  double y = 0;
  double angle = 0;
  double initAngle = 90;

  SceneEvents_0() : levels::LevelScene(0) {}
};

HELIX_LEVEL_SCENE(SceneEvents_7, 7)
HELIX_LEVEL_SCENE(SceneEvents_8, 8)
HELIX_LEVEL_SCENE(SceneEvents_45, 45)

}  // namespace scripts
