// The two scenes that open the game.
//
// SceneEvents_44, the start-up music scene: channel 0 at 65 %, the title
// music looping on it (paused again at once while "Muted" holds, so the
// mute button's state and the music agree), and the switch to the title.
// Entered behind a transition (from the game-won screen), the engine
// ignores that first request; the scene then asks again in the first step
// in which no transition runs, so it never stays on screen.
//
// SceneEvents_57, the title: the title pictures scaled and centred, the
// try count reset, the mute button showing "Muted" while the music is
// off; "Next/Start" begins the story, "enter" the bonus round, "Yes" opens
// the credits panel, which a mouse press anywhere closes. Neither key
// leaves while the panel is shown, and the mute button beneath it sleeps
// through the click that closes it, so that one click does one thing.
//
// Every listener belongs to the scene's own tables, so none outlives it.
//
// Depends on: the game script bases, the declaration form, TextLines.
// Does not: play the music anywhere else (the mute button pauses and
// resumes channel 0).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts {

class SceneEvents_44 : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(SceneEvents_44)
 public:
  bool _DisplayCredits = false;
  void init() override;

 private:
  void askForTitle();
  bool asked_ = false;  // the engine took the request
};

class SceneEvents_57 : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(SceneEvents_57)
 public:
  bool _DisplayCredits = false;  // the credits panel is shown
  void init() override;

 private:
  void drawCredits(quorvel::graphics::G& g);
  // The mute button's script ignores presses while asleep.
  void wakeButtonBeneath(bool awake);
  bool buttonAsleep_ = false;     // from the press that closed the panel until the click is over
  bool quietStepBefore_ = false;  // the mouse stayed up through the step before
};

}  // namespace scripts
