// A scene behaviour that sends the game back to the title scene (57) when
// nobody has pressed a key or dragged the mouse for 240 seconds of game
// time, and at once when its shortcut control is pressed ("Z" unless the
// scene gives another, as the name-entry screen does so that typing a "z"
// stays there). The idle count is the game attribute "Idle Counter", so it
// carries over from one scene with the behaviour to the next; holding "up"
// at a tick counts as activity too.
//
// Depends on: the script API (listeners, timed tasks, input, game
// attributes), SceneSwitching. Does not: give the count a starting value.
#pragma once

#include <string>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_132_132_ResetGame : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(Design_132_132_ResetGame)
 public:
  std::string _ShortcutControl = "Z";

  void init() override;
};

}  // namespace scripts::behaviours
