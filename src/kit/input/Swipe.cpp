/*
 * Recognizes a swipe from a press and the release that follows it, and reports it to an owner
 * object. SwipeAgent listens on the stage, feeds both positions and times to its SwipeRecognizer,
 * and dispatches a GestureEvent when `end` returns a swipe. It holds owner and stage weakly, so it
 * keeps neither alive.
 */
#include "kit/input/Swipe.h"

#include <cmath>

#include "kit/Lib.h"
#include "kit/display/Stage.h"
#include "kit/events/MouseEvent.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"

namespace kit::input {

HELIX_DEFINE_CLASS(GestureEvent, "kit.input.GestureEvent", Event) { c.field("extra", &GestureEvent::extra); }

HELIX_DEFINE_CLASS(SwipeAgent, "kit.input.SwipeAgent", runtime::Object) { c.method("detach", &SwipeAgent::detach); }

void SwipeRecognizer::begin(double x, double y, double time) {
  tracking_ = true;
  x0_ = x;
  y0_ = y;
  t0_ = time;
}

std::optional<Swipe> SwipeRecognizer::end(double x, double y, double time) {
  if (!tracking_) return std::nullopt;
  // Cleared before the tests, so a rejected stroke is over too and a second release without a
  // press gives nothing.
  tracking_ = false;
  Swipe swipe{x - x0_, y - y0_, 0, time - t0_};
  // A stroke of 30 across and 40 down is 50 pixels long and passes the minimum of 40; at 600 ms it
  // still counts, at 601 it does not.
  swipe.distance = std::hypot(swipe.dx, swipe.dy);
  // NaN fails both tests, so a stroke with no valid position is no swipe.
  if (!(swipe.distance >= MIN_DISTANCE) || !(swipe.duration <= MAX_DURATION)) return std::nullopt;
  return swipe;
}

SwipeAgent::SwipeAgent(const DisplayObjectPtr& owner, Stage* stage) : owner_(owner) {
  // Without a stage nothing is registered, and `detach` later finds no stage to leave.
  if (!stage) return;
  stage_ = stage->self();
  down_ = EventDispatcher::listener([this](Event& e) {
    auto* mouse = dynamic_cast<MouseEvent*>(&e);
    // The 64-bit count: a stroke across the 32-bit timer's wrap keeps its
    // true length.
    if (mouse) recognizer_.begin(mouse->stageX, mouse->stageY, static_cast<double>(Lib::getTimer64()));
  });
  up_ = EventDispatcher::listener([this](Event& e) {
    auto* mouse = dynamic_cast<MouseEvent*>(&e);
    if (!mouse) return;
    const auto swipe = recognizer_.end(mouse->stageX, mouse->stageY, static_cast<double>(Lib::getTimer64()));
    // Locked for the whole dispatch, so the owner cannot go away while its listeners run.
    auto owner = owner_.lock();
    if (!swipe || !owner) return;
    owner->dispatchEvent(std::make_shared<GestureEvent>(
        GestureEvent::SWIPE, runtime::Dynamic(std::make_shared<Point>(swipe->dx, swipe->dy))));
  });
  stage->addEventListener(MouseEvent::MOUSE_DOWN, down_);
  stage->addEventListener(MouseEvent::MOUSE_UP, up_);
}

// The listeners capture a bare `this`, so they must be off the stage before the agent goes.
SwipeAgent::~SwipeAgent() { detach(); }

void SwipeAgent::detach() {
  if (auto stage = std::static_pointer_cast<Stage>(stage_.lock())) {
    stage->removeEventListener(MouseEvent::MOUSE_DOWN, down_);
    stage->removeEventListener(MouseEvent::MOUSE_UP, up_);
  }
  // Makes a second `detach` skip the removal, which matters because the destructor calls it again.
  stage_.reset();
  recognizer_.cancel();
}

}  // namespace kit::input
