// TouchEvent: one finger touching, moving on or leaving the screen. Every
// touch keeps its `touchPointID` from begin to end; the position is on the
// stage in window pixels.
//
// Depends on: Event. Does not: translate platform events (kit/input does).
#pragma once

#include <string>

#include "kit/events/Event.h"

namespace kit {

class TouchEvent : public Event {
  HELIX_CLASS(TouchEvent)
 public:
  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_MOVE = "touchMove";
  static constexpr const char* TOUCH_END = "touchEnd";

  TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0, double stageX = 0,
             double stageY = 0, double pressure = 0)
      : Event(std::move(type), bubbles, cancelable),
        touchPointID(touchPointID),
        stageX(stageX),
        stageY(stageY),
        pressure(pressure) {}

  int touchPointID;
  double stageX, stageY;
  double pressure;
};

}  // namespace kit
