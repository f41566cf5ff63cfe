// The mouse, the wheel, touches, swipes and the accelerometer through SDL
// events into Input, and the press and release positions the step stores.
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixture.h"
#include "com/quorvel/behavior/Script.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/Point.h"
#include "kit/input/Devices.h"
#include "kit/input/Swipe.h"
#include "runtime/Class.h"
#include "runtime/Error.h"

namespace {

using input_testing::InputTest;
using quorvel::engine::Engine;
using quorvel::input::Input;
using runtime::Dynamic;

// Puts the game at an offset and a scale other than 1, so a window position mistaken for a game
// position shows up. A game position is the window position minus the offset, divided by the
// scale.
class InputPointerTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The game drawn at (100, 20) in the window, twice as large.
    quorvel::engine::EngineScreen::screen.screenOffsetX = 100;
    quorvel::engine::EngineScreen::screen.screenOffsetY = 20;
    quorvel::engine::EngineScreen::screen.screenScaleX = quorvel::engine::EngineScreen::screen.screenScaleY = 2;
  }
};

// Sampled before each step and again at its end, never by the event: a
// step reads where the pointer is, and between steps the value is the one
// the last step saw.
TEST_F(InputPointerTest, ThePointerIsMappedThroughOffsetAndScaleForEachStep) {
  // (300 - 100) / 2 and (220 - 20) / 2 both give 100.
  sdl->motion(300, 220);
  EXPECT_EQ(stage->mouseX, 300);
  EXPECT_EQ(Input::s.mouseX, 0) << "the event itself samples nothing";
  double seenX = -1, seenY = -1;
  step([&] { seenX = Input::s.mouseX, seenY = Input::s.mouseY; });
  EXPECT_DOUBLE_EQ(seenX, 100) << "the step that follows the move reads it";
  EXPECT_DOUBLE_EQ(seenY, 100);
  EXPECT_DOUBLE_EQ(Input::s.mouseX, 100);
  EXPECT_DOUBLE_EQ(Input::s.mouseY, 100);
  // (101 - 100) / 2 is 0.5, and the fraction is kept.
  sdl->motion(101, 21);
  step();
  EXPECT_DOUBLE_EQ(Input::s.mouseX, 0.5) << "not rounded";
}

// The events set the pressed and released flags at once, and the end of the step clears them;
// `mouseDown` follows the button itself and outlasts the step.
TEST_F(InputPointerTest, ButtonFlagsPerStep) {
  // Both events arrive before the step, so it sees a press and a release although the button is
  // already up.
  sdl->button(true, SDL_BUTTON_LEFT, 300, 220);
  sdl->button(false, SDL_BUTTON_LEFT, 300, 220);
  bool pressed = false, released = false, down = true;
  step([&] {
    pressed = Input::s.mousePressed;
    released = Input::s.mouseReleased;
    down = Input::s.mouseDown;
  });
  EXPECT_TRUE(pressed && released);
  EXPECT_FALSE(down);
  EXPECT_FALSE(Input::s.mousePressed || Input::s.mouseReleased);

  sdl->button(true, SDL_BUTTON_LEFT, 0, 0);
  step();
  // A press counts only when the button was up. `pressed` is still true from the first step, so
  // the false below must come from this one.
  sdl->button(true, SDL_BUTTON_LEFT, 0, 0);  // again without a release
  step([&] { pressed = Input::s.mousePressed; });
  EXPECT_FALSE(pressed);
  EXPECT_TRUE(Input::s.mouseDown);

  // The other buttons have flags of their own.
  sdl->button(true, SDL_BUTTON_RIGHT, 0, 0);
  // An up event sets the up and released flags even though the button was not down. The flags are
  // read without a step, which would clear the released one.
  sdl->button(false, SDL_BUTTON_MIDDLE, 0, 0);  // an up with no press before
  EXPECT_TRUE(Input::s.rightMouseDown && Input::s.rightMousePressed);
  EXPECT_TRUE(Input::s.middleMouseUp && Input::s.middleMouseReleased && !Input::s.middleMouseDown);
  EXPECT_TRUE(Input::s.mouseDown) << "the left button is untouched";
}

// The pointer comes with the button, as a tap or a flick and a click
// brings it: the step stores where it happened, in whole game pixels.
TEST_F(InputPointerTest, TheStepStoresWherePressedAndReleased) {
  // The press position goes to `mpx` and `mpy`, the release position to `mrx` and `mry`, in game
  // coordinates: (300, 220) in the window is stored as (100, 100).
  sdl->button(true, SDL_BUTTON_LEFT, 300, 220);
  step();
  EXPECT_EQ(quorvel::behavior::Script::s.mpx, 100);
  EXPECT_EQ(quorvel::behavior::Script::s.mpy, 100);
  // (141 - 100) / 2 and (61 - 20) / 2 are both 20.5, stored as 20. A release leaves the press
  // position alone.
  sdl->button(false, SDL_BUTTON_LEFT, 141, 61);
  step();
  EXPECT_EQ(quorvel::behavior::Script::s.mrx, 20) << "20.5, truncated";
  EXPECT_EQ(quorvel::behavior::Script::s.mry, 20);
  EXPECT_EQ(quorvel::behavior::Script::s.mpx, 100) << "kept until the next press";
  // With both events in one step, both positions are stored: `mrx` moves from 20 to 100.
  sdl->button(true, SDL_BUTTON_LEFT, 300, 220);
  sdl->button(false, SDL_BUTTON_LEFT, 300, 220);
  step();
  EXPECT_EQ(quorvel::behavior::Script::s.mpx, 100) << "a click in one step";
  EXPECT_EQ(quorvel::behavior::Script::s.mrx, 100);
}

TEST_F(InputPointerTest, TheWheelLatchesAndItsDeltaIsTheLastEventsUntilTheStepEnds) {
  EXPECT_FALSE(Input::s.mouseWheel);
  // The second event replaces the first: the step reads -2, not the sum 1. Afterwards the delta
  // returns to 0, while `mouseWheel` stays true once the wheel has turned.
  sdl->wheel(3);
  sdl->wheel(-2);
  int delta = 0;
  step([&] { delta = Input::s.mouseWheelDelta; });
  EXPECT_EQ(delta, -2);
  EXPECT_EQ(Input::s.mouseWheelDelta, 0);
  EXPECT_TRUE(Input::s.mouseWheel);
}

// A start listener does not find its touch in the table yet, and an end listener still does. Code
// that looks a touch up from a listener depends on this order.
TEST_F(InputPointerTest, TouchListenersRunBeforeTheTableChanges) {
  ASSERT_TRUE(Input::s.multiTouchEnabled);
  std::vector<std::string> log;
  // Counts at the moment of the call, so each log line shows the table as its listener saw it.
  const auto entries = [] { return Input::s.multiTouchPoints.asStringMap().items.size(); };
  const auto tag = [&](const char* name) {
    // `name` is captured by value because the listener runs after `tag` has returned, when a
    // reference to its parameter would dangle.
    return listOf([&, name](runtime::Args a) {
      auto touch = a[0].as<kit::TouchEvent>();
      log.push_back(std::string(name) + " " + std::to_string(touch->touchPointID) + " with " +
                    std::to_string(entries()) + " in the table");
    });
  };
  engine->listeners.whenMTStartListeners = tag("start");
  engine->listeners.whenMTDragListeners = tag("drag");
  engine->listeners.whenMTEndListeners = tag("end");
  sdl->finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  // SDL gives finger positions as fractions of the window: 0.25 becomes 256 in a window 1024
  // pixels wide.
  sdl->finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
  // Entries are keyed by the touch's id as text, and a move replaces the event stored for that id.
  auto latest = Input::s.multiTouchPoints.get("7").as<kit::TouchEvent>();
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->stageX, 256) << "the move event, in window pixels";
  EXPECT_EQ(Input::s.numTouches, 1);
  sdl->finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
  EXPECT_EQ(entries(), 0u);
  EXPECT_EQ(Input::s.numTouches, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"start 7 with 0 in the table", "drag 7 with 1 in the table",
                                           "end 7 with 1 in the table"}));
}

// `direction` is 0 for left, 1 for right, 2 for up and 3 for down; -1 stands for no swipe.
struct SwipeCase {
  double x, y;
  int direction;
};

// The larger magnitude picks the axis and its sign the direction: (-5, 4) is left, (1, 10) is
// down. On a tie the vertical wins, so (3, -3) is up, and (0, 0) is up as well because its y is
// not positive.
TEST_F(InputPointerTest, ASwipesDirectionTiesGoToTheVerticalAndNaNChangesNothing) {
  const std::vector<SwipeCase> cases = {
      {3, -3, 2}, {-5, 4, 0}, {0, 0, 2}, {10, 1, 1}, {1, 10, 3}, {-1, -10, 2}, {NAN, 5, -1}, {5, NAN, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    // Back to -1 each time, so a NaN case that changes nothing is told apart from the previous
    // case's direction.
    Input::s.swipeDirection = -1;
    Input::onSwipe(c.x, c.y);
    EXPECT_EQ(Input::s.swipeDirection, c.direction);
  }
}

// A stroke sets `swipeDirection` at once, but the `swiped` flags change only at the end of the
// step. Game code therefore reads a swipe in the step after the one that turned it over, and for
// that step alone.
TEST_F(InputPointerTest, TheLastSwipeBeforeAStepWinsAndItsListenersRunOnceAtThatStepsEnd) {
  int calls = 0;
  engine->listeners.whenSwipedListeners = listOf([&](runtime::Args) { ++calls; });
  step();
  EXPECT_EQ(calls, 0) << "no swipe, no listener";
  // Drags of the real mouse: right, then down.
  sdl->button(true, SDL_BUTTON_LEFT, 100, 100);
  // 200 to the right against 10 down, so the direction is right.
  sdl->button(false, SDL_BUTTON_LEFT, 300, 110);
  EXPECT_EQ(Input::s.swipeDirection, 1);
  sdl->button(true, SDL_BUTTON_LEFT, 100, 100);
  // 10 to the left against 200 down. This replaces the pending right swipe, so the step calls the
  // listeners once for two strokes.
  sdl->button(false, SDL_BUTTON_LEFT, 90, 300);
  bool downDuring = true;
  step([&] { downDuring = Input::s.swipedDown; });
  EXPECT_FALSE(downDuring) << "turned over at the end of the step";
  EXPECT_EQ(calls, 1);
  bool down = false, right = true;
  step([&] {
    down = Input::s.swipedDown;
    right = Input::s.swipedRight;
  });
  EXPECT_TRUE(down);
  EXPECT_FALSE(right);
  EXPECT_FALSE(Input::s.swipedDown) << "one step only";
  EXPECT_EQ(calls, 1);
  // A short or slow stroke is no swipe.
  sdl->button(true, SDL_BUTTON_LEFT, 100, 100);
  // Only 10 pixels long, too short to count.
  sdl->button(false, SDL_BUTTON_LEFT, 110, 100);
  sdl->button(true, SDL_BUTTON_LEFT, 100, 100);
  // The test's clock moves on while the button is held: the stroke covers 300 pixels but takes too
  // long.
  now += 5000;
  sdl->button(false, SDL_BUTTON_LEFT, 400, 100);
  EXPECT_EQ(Input::s.swipeDirection, -1);
}

// The swipe agent that `enable` made is reached by name; detached by name,
// or replaced by a write, it hears no more strokes; a reset leaves none.
TEST_F(InputPointerTest, TheSwipeAgentIsReachedByNameAndHearsNothingOnceDetachedOrReplaced) {
  const runtime::Class& input = Input::staticClass();
  // Clears the direction, draws a stroke that would be a right swipe, and tells whether `Input`
  // heard it.
  auto swipeRight = [&] {
    Input::s.swipeDirection = -1;
    sdl->button(true, SDL_BUTTON_LEFT, 100, 100);
    sdl->button(false, SDL_BUTTON_LEFT, 300, 110);
    return Input::s.swipeDirection == 1;
  };
  const Dynamic agent = input.getStatic("roxAgent");
  ASSERT_TRUE(agent.isObject());
  EXPECT_TRUE(agent.as<kit::input::SwipeAgent>());
  // Reading the field twice gives the same object, so a call on what was read acts on the agent in
  // use, as `detach` does below.
  EXPECT_EQ(input.getStatic("roxAgent").identity(), agent.identity()) << "the live agent";
  EXPECT_TRUE(swipeRight());
  agent.callMethod("detach", std::vector<Dynamic>{});
  EXPECT_FALSE(swipeRight()) << "a detached agent hears no stroke";

  // The reset leaves the field null until `enable` makes another agent, which must hear strokes
  // again.
  Input::resetStatics();
  EXPECT_TRUE(input.getStatic("roxAgent").isNull());
  Input::enable();
  const Dynamic next = input.getStatic("roxAgent");
  ASSERT_TRUE(next.isObject());
  EXPECT_NE(next.identity(), agent.identity());
  EXPECT_TRUE(swipeRight());
  // Writing null has to detach the agent as well as empty the field; otherwise it would go on
  // hearing strokes with no name left to reach it by.
  input.setStatic("roxAgent", Dynamic());
  EXPECT_TRUE(input.getStatic("roxAgent").isNull());
  EXPECT_FALSE(swipeRight()) << "the replaced agent stopped listening";
  // The field takes null but refuses an object of another class, here a point, by throwing.
  EXPECT_THROW(input.setStatic("roxAgent", Dynamic(std::make_shared<kit::Point>())), runtime::Error);
}

// Without a source the step leaves the values at 0; with one, it copies the reading into `Input`.
TEST_F(InputPointerTest, TheDesktopHasNoAccelerometerAndAReadingIsCopiedWhenThereIsOne) {
  EXPECT_FALSE(kit::input::Accelerometer::isSupported());
  step();
  EXPECT_EQ(Input::s.accelX, 0);
  kit::input::Accelerometer::setSource([] { return kit::input::AccelerometerReading{0.5, -1, 9.8}; });
  step();
  // The source is set through a static call and is not tied to the fixture, so it is removed as
  // soon as the step has read it. The copied values stay in `Input` for the checks.
  kit::input::Accelerometer::setSource({});
  EXPECT_EQ(Input::s.accelY, -1);
  EXPECT_EQ(Input::s.accelZ, 9.8);
}

}  // namespace
