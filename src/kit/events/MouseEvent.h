// MouseEvent: a mouse button, movement or wheel event on the stage. The
// position is the pointer's on the stage in window pixels; `delta` is the
// wheel's steps (positive away from the user).
//
// Depends on: Event. Does not: translate platform events (kit/input does).
#pragma once

#include <string>

#include "kit/events/Event.h"

namespace kit {

class MouseEvent : public Event {
  HELIX_CLASS(MouseEvent)
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
  static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
  static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
  static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";

  MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double stageX = 0, double stageY = 0,
             bool buttonDown = false, int delta = 0)
      : Event(std::move(type), bubbles, cancelable),
        stageX(stageX),
        stageY(stageY),
        buttonDown(buttonDown),
        delta(delta) {}

  double stageX, stageY;
  bool buttonDown;
  int delta;
  bool ctrlKey = false, altKey = false, shiftKey = false;
};

}  // namespace kit
