// KeyboardEvent: a key went down or up on the stage, with the engine's key
// code (see kit/input/KeyCodes.h), the character it types, where on the
// keyboard it sits and the modifier keys held. `repeat` flags an event the
// keyboard's auto-repeat made while the key stays held. TextEvent carries
// typed text (what the input method produced, possibly several characters).
//
// Depends on: Event. Does not: translate platform events (kit/input does).
#pragma once

#include <string>

#include "kit/events/Event.h"

namespace kit {

class KeyboardEvent : public Event {
  HELIX_CLASS(KeyboardEvent)
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false, int charCode = 0, int keyCode = 0,
                int keyLocation = 0, bool ctrlKey = false, bool altKey = false, bool shiftKey = false)
      : Event(std::move(type), bubbles, cancelable),
        charCode(charCode),
        keyCode(keyCode),
        keyLocation(keyLocation),
        ctrlKey(ctrlKey),
        altKey(altKey),
        shiftKey(shiftKey) {}

  int charCode;
  int keyCode;
  int keyLocation;  // 0 standard, 1 left, 2 right, 3 numeric keypad
  bool ctrlKey;
  bool altKey;
  bool shiftKey;
  bool repeat = false;
};

class TextEvent : public Event {
  HELIX_CLASS(TextEvent)
 public:
  static constexpr const char* TEXT_INPUT = "textInput";
  TextEvent(std::string type, bool bubbles = true, bool cancelable = false, std::string text = {})
      : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}
  std::string text;
};

}  // namespace kit
