// Two scene behaviours that tick once a second of game time and draw their
// number every frame: the countdown lowers its own "Time" (on below zero),
// the count-up raises the game attribute "Bonus Round Counter" (the seconds
// the bonus round has lasted) and draws it centred near the bottom.
//
// Depends on: the script API (timed tasks, drawing listeners, fonts, game
// attributes, the screen). Does not: stop at zero, or reset the game
// attribute (the bonus round does when it starts).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_12_12_Countdown : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(Design_12_12_Countdown)
 public:
  double _Time = 0;

  void init() override;
};

class Design_154_154_Countup : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(Design_154_154_Countup)
 public:
  void init() override;
};

}  // namespace scripts::behaviours
