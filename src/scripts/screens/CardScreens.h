// The text screens between the title and the levels: the welcome, story
// and instruction screens (scenes 41, 58, 59) and the act title cards
// "Act 1:" to "Act 5:" (scenes 60 to 64), each the text-card shape with
// its row of the table (CardScreens.cpp). The instruction screen keeps a
// "DisplayCredits" attribute and the Act 4 card a "Text Unit" that the
// game data may set; neither screen reads them.
//
// Depends on: TextCardScene. Does not: register the classes (ScreensStartup.cpp
// does).
#pragma once

#include "scripts/screens/TextCardScene.h"

namespace scripts {

#define HELIX_CARD_SCENE(Self, scene, ...)     \
  class Self : public screens::TextCardScene { \
    HELIX_SCRIPT(Self)                         \
   public:                                     \
    Self() : screens::TextCardScene(scene) {}  \
    __VA_ARGS__                                \
  };

HELIX_CARD_SCENE(SceneEvents_41, 41)
HELIX_CARD_SCENE(SceneEvents_58, 58)
HELIX_CARD_SCENE(SceneEvents_59, 59, bool _DisplayCredits = false;)
HELIX_CARD_SCENE(SceneEvents_60, 60)
HELIX_CARD_SCENE(SceneEvents_61, 61)
HELIX_CARD_SCENE(SceneEvents_62, 62)
HELIX_CARD_SCENE(SceneEvents_63, 63, ActorTypeArg _TextUnit;)
HELIX_CARD_SCENE(SceneEvents_64, 64)

#undef HELIX_CARD_SCENE

}  // namespace scripts
