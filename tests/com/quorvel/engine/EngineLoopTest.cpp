/*
 * Drives the engine's main loop with a fake clock and checks what a frame sets in motion. The
 * frame's time, cut to 200 ms, goes into an accumulator that pays for fixed 10 ms steps; with a
 * scene present a step runs tasks and listeners, then the input reset, and one drawing pass closes
 * the frame. The tests pick frame lengths that give an exact number of steps, 11 ms being the
 * shortest that yields one from an empty accumulator. Some of the state is static and outlives an
 * engine object, so tests reset it themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "kit/input/Devices.h"

namespace {

using engine_testing::EngineTest;
using quorvel::engine::Engine;
using runtime::Dynamic;

// Frame lengths in ms, then the expected step count, the ms left in the accumulator and the engine
// time, which counts a frame only after the 200 ms cut.
struct AccumulatorCase {
  std::vector<int32_t> deltas;
  int steps;
  double left;
  int32_t total;
};

class EngineLoopTest : public EngineTest {};

// Counts the input's end-of-step resets: each one asks the accelerometer
// for a reading (none here).
struct AccelerometerSource {
  explicit AccelerometerSource(std::function<void()> onRead) {
    kit::input::Accelerometer::setSource([onRead]() -> std::optional<kit::input::AccelerometerReading> {
      onRead();
      return std::nullopt;
    });
  }
  // The source is static and its callback refers to locals of the test, so it must be taken out
  // before they die; declare this object after them.
  ~AccelerometerSource() { kit::input::Accelerometer::setSource({}); }
};

TEST_F(EngineLoopTest, AccumulatorRunsStrictlyMoreThanTenMillisecondsPerStep) {
  // The 60 fps row in full: 16 runs 1 step and leaves 6, 22 runs 2 and leaves 2, 18 runs 1 and
  // leaves 8, 24 runs 2 and leaves 4.
  const std::vector<AccumulatorCase> cases = {
      {{10}, 0, 10, 10},             // exactly one step's worth waits
      {{11}, 1, 1, 11},              // just over runs one
      {{25}, 2, 5, 25},              // two steps, 5 left over
      {{5, 5}, 0, 10, 10},           // small frames add up
      {{5, 5, 1}, 1, 1, 11},         //   ... until they pass 10
      {{250}, 19, 10, 200},          // a long frame counts as 200 ms
      {{250, 1}, 20, 1, 201},        // at most 20 steps after a long frame
      {{16, 16, 16, 16}, 6, 4, 64},  // a 60 fps run
      {{0, 0}, 0, 0, 0},             // no time, no steps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.deltas));
    auto engine = start();
    int steps = 0;
    engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
    for (int32_t d : c.deltas) frame(d);
    EXPECT_EQ(steps, c.steps);
    EXPECT_DOUBLE_EQ(engine->mainLoop.acc, c.left);
    EXPECT_EQ(quorvel::engine::EngineLoop::loop.totalElapsedTime, c.total);
    // The expected totals count from zero, so static state is cleared before the next start(), and
    // the stage has to be set again.
    Engine::resetStatics();
    Engine::s.stage = stage;  // the main sprite's screen set-up does this in the game
  }
}

TEST_F(EngineLoopTest, LongFrameIsClampedTo200Milliseconds) {
  auto engine = start();
  frame(250);
  EXPECT_DOUBLE_EQ(quorvel::engine::EngineLoop::loop.elapsedTime, 200);
  EXPECT_EQ(quorvel::engine::EngineLoop::loop.totalElapsedTime, 200);
  // The clock is taken over in full, so the 50 ms that were cut are dropped and not made up in
  // later frames.
  EXPECT_DOUBLE_EQ(engine->mainLoop.lastTime, now);
}

TEST_F(EngineLoopTest, EachStepIsFollowedByTheInputResetThenOneDrawingPass) {
  auto engine = start();
  std::vector<std::string> events;
  // The input's end of step reads the accelerometer once.
  AccelerometerSource counting([&] { events.push_back("input reset"); });
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args a) {
    EXPECT_DOUBLE_EQ(a[0].toFloat(), 10.0);
    events.push_back("update");
  });
  engine->listeners.whenDrawingListeners = listOf([&](runtime::Args) { events.push_back("draw"); });
  // 25 ms pay for two steps (25, 15, then 5 left), yet drawing happens once.
  frame(25);
  EXPECT_EQ(events, (std::vector<std::string>{"update", "input reset", "update", "input reset", "draw"}));
}

TEST_F(EngineLoopTest, StepsWithoutASceneStillConsumeTimeAndResetInput) {
  auto engine = start();
  int updates = 0, resets = 0;
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++updates; });
  AccelerometerSource counting([&] { ++resets; });
  engine->scenes.scene = nullptr;
  // 35 ms still make three steps and leave 5; only the updated listeners are skipped.
  frame(35);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(resets, 3);
  EXPECT_DOUBLE_EQ(engine->mainLoop.acc, 5);
}

TEST_F(EngineLoopTest, TweensRunOnEngineTimeAndStandStillWhenItDoes) {
  auto engine = start();
  kit::SimpleActuator::getTime = [] { return quorvel::engine::EngineLoop::loop.totalElapsedTime / 1000.0; };
  auto sprite = std::make_shared<kit::Sprite>();
  auto props = Dynamic::stringMap();
  props.set("x", 100.0);
  kit::Actuate::tween(Dynamic(sprite), 1.0, props)->ease(kit::Linear::easeNone());
  for (int i = 0; i < 5; ++i) frame(0);  // frames come, engine time does not move
  EXPECT_DOUBLE_EQ(sprite->x, 0);
  // A tenth of a linear one-second tween from 0 to 100 can reach 10 at most; the small tolerance
  // covers rounding.
  frame(100);  // 100 ms of engine time; steps advance the tween kit
  EXPECT_GT(sprite->x, 0);
  EXPECT_LE(sprite->x, 10.0 + 1e-9);
}

TEST_F(EngineLoopTest, MousePressWithoutMovementRunsOnlyThePressedListeners) {
  auto engine = start();
  std::vector<std::string> events;
  engine->listeners.whenMousePressedListeners = listOf([&](runtime::Args) { events.push_back("pressed"); });
  engine->listeners.whenMouseMovedListeners = listOf([&](runtime::Args) { events.push_back("moved"); });
  engine->listeners.whenMouseDraggedListeners = listOf([&](runtime::Args) { events.push_back("dragged"); });
  quorvel::input::Input::s.mousePressed = true;
  quorvel::input::Input::s.mouseDown = true;
  // 11 ms run exactly one step, so a listener called twice would show up as a second entry.
  frame(11);
  EXPECT_EQ(events, std::vector<std::string>{"pressed"});
  events.clear();
  quorvel::input::Input::s.mousePressed = false;
  // The button is still held, so this one change of position counts both as a move and as a drag,
  // in that order.
  stage->mouseX = 50;
  frame(11);
  EXPECT_EQ(events, (std::vector<std::string>{"moved", "dragged"}));
}

TEST_F(EngineLoopTest, TimedTasksAreRemovedWhenDoneAndTasksAddedDuringTheWalkRunInTheSameStep) {
  auto engine = start();
  std::vector<std::string> ran;
  // A task as the loop sees it: an object with `done` and `update`.
  auto makeTask = [&](const std::string& name, std::function<void()> extra) {
    auto task = Dynamic::stringMap();
    task.set("done", false);
    // The map owns its update function; a strong pointer captured there would make a cycle and the
    // task would never be freed.
    std::weak_ptr<runtime::DynStringMap> self = task.stringMapPtr();
    task.set("update", Dynamic::function([self, name, extra, &ran](runtime::Args) {
               ran.push_back(name);
               if (auto map = self.lock()) map->items["done"] = Dynamic(true);
               if (extra) extra();
               return Dynamic();
             }));
    return task;
  };
  Dynamic late = makeTask("late", nullptr);
  engine->mainLoop.addTask(makeTask("first", [&] { engine->mainLoop.addTask(late); }));
  frame(11);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
  EXPECT_TRUE(engine->mainLoop.tasks.asArray().items.empty());
}

TEST_F(EngineLoopTest, ShakeStopsWhenTheTimerReachesZeroAndPutsTheLayersBack) {
  auto engine = start();
  engine->view.shakeScreen(0.05, 0.02);
  // 0.02 s become 20 ms. The 11 ms frame runs one step and leaves 10 on the timer, and the next
  // frame, with 1 ms carried over, runs the step that ends it.
  EXPECT_EQ(engine->view.shakeTimer, 20);
  frame(11);
  EXPECT_TRUE(engine->view.isShaking);
  EXPECT_LE(std::abs(engine->master->x), 0.05 * 1024 + 1e-9);
  frame(10);  // the timer reaches exactly 0 in this step
  EXPECT_FALSE(engine->view.isShaking);
  EXPECT_EQ(engine->master->x, 0);
  EXPECT_EQ(engine->master->y, 0);
}

}  // namespace

namespace {

TEST_F(EngineLoopTest, EachStepAdvancesTheSharedAnimationClocksByTheStepLength) {
  using quorvel::models::actor::Animation;
  auto engine = start();
  // The clock is never handed to the engine; the loop finds it through static state, which is
  // emptied before and after so that no other clock mixes in.
  Animation::resetStatics();
  auto sprite = std::make_shared<quorvel::models::actor::Sprite>(60, 2, "Clock", 0, false);
  auto clock = std::make_shared<Animation>(0, "Run", sprite, Animation::Hitboxes{}, Animation::Fixtures{}, true, true,
                                           64, 32, 0.0, 0.0, std::vector<int32_t>{100, 100}, 2, 2, 1);
  frame(35);  // three steps
  EXPECT_EQ(clock->sharedTimer, 30);
  // With the 5 ms left over, 85 ms make eight steps. The timer keeps the 10 ms beyond the first
  // frame's length instead of starting again at 0.
  frame(80);  // eight more: 110 passes the first frame's 100 ms
  EXPECT_EQ(clock->sharedFrameIndex, 1);
  EXPECT_EQ(clock->sharedTimer, 10);
  Animation::resetStatics();
}

}  // namespace
