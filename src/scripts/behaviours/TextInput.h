// A one-line text entry field on its actor: a press on the actor gives it
// the keyboard focus, a press anywhere else takes it away, typed characters
// are appended while it has the focus (up to "maxCharacteres"), Backspace
// takes the last one off, Enter and Escape end the focus, and the control
// "enter" stores the text in the game attribute "Player Name". The text is
// drawn in the actor's drawing pass with a bar after it while focused.
//
// The key handler listens on the stage, so it hears every key; it keeps
// only printable characters (the arrow and modifier keys type none), and the
// script takes it off the stage when it goes.
//
// Depends on: the script API (listeners, the stage's keys, fonts, game
// attributes), the kit's key events. Does not: check the behaviour's
// enabled flag in the key handler (a focused field goes on taking keys).
#pragma once

#include <functional>
#include <string>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_174_174_TextInput : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_174_174_TextInput)
 public:
  std::string _text;
  double _textX = 0;
  double _textY = 0;
  bool _isFocus = false;
  double _maxCharacteres = 0;
  runtime::Dynamic _CFont;

  ~Design_174_174_TextInput() override;
  void init() override;
  // One key-down event of the stage (a kit KeyboardEvent).
  void keyDownHandler(const runtime::Dynamic& event);

 private:
  std::function<void()> stopListeningToKeys_;
};

}  // namespace scripts::behaviours
