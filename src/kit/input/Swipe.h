// Swipes: a quick stroke of the pointer (mouse or finger) in one direction.
//
// SwipeRecognizer is the rule alone: a stroke from its start to its end is
// a swipe when it covers at least MIN_DISTANCE pixels within MAX_DURATION
// ms; the swipe is the stroke's vector (x right, y down), its length and
// its time. SwipeAgent applies it to the pointer events on the stage of an
// owner display object and dispatches a GestureEvent "rox_gesture_swipe" on
// the owner, whose `extra` is a Point holding the stroke's vector.
//
// Depends on: the display list, events, Point, Lib's timer. Does not: pick
// a direction (the receiver decides what the vector means).
#pragma once

#include <memory>
#include <optional>

#include "kit/display/DisplayObject.h"
#include "kit/events/Event.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace kit {
class Stage;
}

namespace kit::input {

struct Swipe {
  double dx = 0, dy = 0;  // pixels, x right, y down
  double distance = 0;
  double duration = 0;  // ms
};

class SwipeRecognizer {
 public:
  static constexpr double MIN_DISTANCE = 40;
  static constexpr double MAX_DURATION = 600;

  void begin(double x, double y, double time);
  // The swipe the stroke made, if it was one; the stroke ends either way.
  std::optional<Swipe> end(double x, double y, double time);
  bool tracking() const { return tracking_; }
  void cancel() { tracking_ = false; }

 private:
  bool tracking_ = false;
  double x0_ = 0, y0_ = 0, t0_ = 0;
};

class GestureEvent : public Event {
  HELIX_CLASS(GestureEvent)
 public:
  static constexpr const char* SWIPE = "rox_gesture_swipe";
  GestureEvent(std::string type, runtime::Dynamic extra) : Event(std::move(type)), extra(std::move(extra)) {}
  runtime::Dynamic extra;
};

// Reachable by name (scripts hold the engine's agent and may detach it).
class SwipeAgent : public runtime::Object {
  HELIX_CLASS(SwipeAgent)
 public:
  // Listens on `stage` (the owner's stage, which may be given when the owner
  // is not on it yet) until `detach`.
  SwipeAgent(const DisplayObjectPtr& owner, Stage* stage);
  ~SwipeAgent() override;
  SwipeAgent(const SwipeAgent&) = delete;
  SwipeAgent& operator=(const SwipeAgent&) = delete;
  void detach();

 private:
  std::weak_ptr<DisplayObject> owner_;
  std::weak_ptr<runtime::Object> stage_;
  runtime::Dynamic down_, up_;
  SwipeRecognizer recognizer_;
};

}  // namespace kit::input
