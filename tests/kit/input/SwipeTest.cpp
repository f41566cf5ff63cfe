/*
 * Checks when a pointer stroke counts as a swipe, first on SwipeRecognizer with plain numbers,
 * then through SwipeAgent with mouse events on a stage. The agent hears the press and release on
 * the stage and dispatches a GestureEvent on its owner, with the movement as a Point in extra.
 * Time comes from the timer set on kit::Lib, which is shared by the whole program and refers to a
 * local variable here, so a test must reset it before it returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/Lib.h"
#include "kit/display/Stage.h"
#include "kit/events/MouseEvent.h"
#include "kit/geom/Point.h"
#include "kit/input/Swipe.h"

namespace {

using kit::input::SwipeRecognizer;

// Where and when a stroke begun at (0, 0) at time 0 ends.
struct StrokeCase {
  double x1, y1, t1;
  bool swipe;
};

TEST(SwipeTest, AStrokeIsASwipeWhenLongAndQuickEnough) {
  // The limits are inclusive: 40 long and 600 ms still pass, 39 or 601 do not. A NaN coordinate
  // gives no swipe.
  const std::vector<StrokeCase> cases = {
      {100, 0, 100, true},  {0, -40, 600, true}, {39, 0, 10, false},
      {300, 0, 601, false}, {NAN, 0, 10, false}, {0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SwipeRecognizer r;
    r.begin(0, 0, 0);
    EXPECT_EQ(r.end(c.x1, c.y1, c.t1).has_value(), c.swipe) << c.x1 << "," << c.y1 << " in " << c.t1;
    EXPECT_FALSE(r.end(c.x1, c.y1, c.t1).has_value()) << "a stroke ends once";
  }
  SwipeRecognizer r;
  r.begin(10, 20, 5);
  // Moves by 30 and 40, hence a distance of 50, in 105 - 5 = 100 ms.
  const auto swipe = r.end(40, 60, 105);
  ASSERT_TRUE(swipe);
  EXPECT_EQ(swipe->dx, 30);
  EXPECT_EQ(swipe->dy, 40);
  EXPECT_EQ(swipe->distance, 50);
  EXPECT_EQ(swipe->duration, 100);
}

TEST(SwipeTest, TheAgentDispatchesTheStrokeOnItsOwnerUntilDetached) {
  int32_t now = 0;
  kit::Lib::setTimer([&] { return now; });
  auto stage = kit::Stage::create(800, 600);
  auto owner = std::make_shared<kit::Sprite>();
  stage->addChild(owner);
  std::vector<std::pair<double, double>> heard;
  owner->addEventListener(kit::input::GestureEvent::SWIPE, kit::EventDispatcher::listener([&](kit::Event& e) {
                            auto point = static_cast<kit::input::GestureEvent&>(e).extra.as<kit::Point>();
                            heard.emplace_back(point->x, point->y);
                          }));
  auto agent = std::make_unique<kit::input::SwipeAgent>(owner, stage.get());
  // Each stroke lasts 50 ms, well under the limit, so only its length and the agent's state
  // decide.
  const auto stroke = [&](double x0, double y0, double x1, double y1) {
    stage->dispatchEvent(std::make_shared<kit::MouseEvent>(kit::MouseEvent::MOUSE_DOWN, true, false, x0, y0));
    now += 50;
    stage->dispatchEvent(std::make_shared<kit::MouseEvent>(kit::MouseEvent::MOUSE_UP, true, false, x1, y1));
  };
  stroke(100, 100, 100, 20);
  EXPECT_EQ(heard, (std::vector<std::pair<double, double>>{{0, -80}}));
  agent->detach();
  // 200 long in 50 ms would be a swipe, so an unchanged count shows that the agent no longer
  // listens.
  stroke(100, 100, 300, 100);
  EXPECT_EQ(heard.size(), 1u);
  kit::Lib::setTimer({});
}

TEST(SwipeTest, TheAgentTimesAStrokeAcrossTheTimersWrapByItsTrueLength) {
  constexpr int64_t WRAP_MS = int64_t{1} << 31;  // where the 32-bit timer turns negative
  struct Case {
    int64_t downAt, heldFor;
    bool swipe;
  };
  // In the first case the release is at WRAP_MS + 20, which is negative in 32 bits, so plain
  // subtraction gives a huge negative time instead of 50. In the second such a negative time would
  // pass as quick, though the stroke took 5000 ms.
  const std::vector<Case> cases = {
      {WRAP_MS - 30, 50, true},      // quick, across the wrap
      {WRAP_MS - 100, 5000, false},  // held for 5 s across the wrap: no swipe
      {WRAP_MS + 10, 700, false},    // too slow, just after it
  };
  // 64 bits wide, so the test's own clock can run past the wrap without overflowing.
  int64_t now = 0;
  kit::Lib::setTimer([&] { return now; });
  auto stage = kit::Stage::create(800, 600);
  auto owner = std::make_shared<kit::Sprite>();
  stage->addChild(owner);
  int heard = 0;
  owner->addEventListener(kit::input::GestureEvent::SWIPE,
                          kit::EventDispatcher::listener([&](kit::Event&) { ++heard; }));
  // One agent serves all cases, so a refused stroke must not disturb the next.
  kit::input::SwipeAgent agent(owner, stage.get());
  for (const auto& c : cases) {
    heard = 0;
    now = c.downAt;
    stage->dispatchEvent(std::make_shared<kit::MouseEvent>(kit::MouseEvent::MOUSE_DOWN, true, false, 100, 100));
    now += c.heldFor;
    stage->dispatchEvent(std::make_shared<kit::MouseEvent>(kit::MouseEvent::MOUSE_UP, true, false, 300, 100));
    EXPECT_EQ(heard, c.swipe ? 1 : 0) << "down at " << c.downAt << ", held " << c.heldFor << " ms";
  }
  agent.detach();
  kit::Lib::setTimer({});
}

}  // namespace
