// The two scenes after the last level.
//
// SceneEvents_42, the win-count scene: on its first drawn frame the
// victory banner fades in and grows in the middle of the screen; 3 s after
// the scene starts it fades, in light blue, to the game-won screen. "Win
// Count" counts the drawn frames, so a count set by name before the first
// frame shows no banner; the switch happens all the same.
//
// SceneEvents_43, the game-won screen: actor 4 centred on the screen's
// width, one "game won" hit per visit, two centred lines of thanks;
// "Next/Start" leads to the "Act 5:" card (and on to the bonus round), "Z"
// back to the start-up scene.
//
// Depends on: the game script bases, the declaration form, TextLines,
// SceneSwitching. Does not: read or write game attributes, play sounds, or
// listen to keys on the win-count scene.
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts {

class SceneEvents_42 : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(SceneEvents_42)
 public:
  double _WinCount = 0;  // drawn frames; 1 is the first
  void init() override;

 private:
  void countFrame();
};

class SceneEvents_43 : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(SceneEvents_43)
 public:
  void init() override;
};

}  // namespace scripts
