// The loop on a machine left running for a month: the kit's 32-bit timer
// wraps after 2^31 ms, and so does the sum of the frame times that scripts
// read by name; the steps, the timed tasks and the tweens go on through
// both wraps as if nothing had happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "kit/tween/Actuate.h"

namespace {

using engine_testing::EngineTest;
using quorvel::engine::Engine;
using quorvel::engine::EngineLoop;
using runtime::Dynamic;

constexpr int64_t WRAP_MS = int64_t{1} << 31;  // where the 32-bit timer turns negative
constexpr int32_t FRAME_MS = 16;

class EngineLoopClockTest : public EngineTest {
 protected:
  // A task of the scene that notes the step it runs in (the updated
  // listeners, which count the steps, come after the tasks in a step).
  std::shared_ptr<quorvel::behavior::TimedTask> noteSteps(std::vector<int>& runs, int32_t interval, bool repeats) {
    return std::make_shared<quorvel::behavior::TimedTask>(Dynamic::function([&runs, this](runtime::Args) {
                                                            runs.push_back(steps + 1);
                                                            return Dynamic();
                                                          }),
                                                          interval, repeats);
  }
  static Dynamic totalByName() { return Engine::staticClass().getStatic("totalElapsedTime"); }
  int steps = 0;
};

TEST_F(EngineLoopClockTest, StepsAndTimedTasksGoOnAcrossTheTimersWrap) {
  now = WRAP_MS - 5000;  // 5 s before the wrap
  auto engine = start();
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
  std::vector<int> periodic, once;
  engine->mainLoop.addTask(Dynamic(noteSteps(periodic, 1000, true)));
  engine->mainLoop.addTask(Dynamic(noteSteps(once, 7000, false)));

  std::vector<double> oddFrames;   // frames whose time was not the 16 ms that passed
  std::vector<int> stalledFrames;  // frames that ran no step (16 ms always hold one)
  for (int i = 0; i < 625; ++i) {  // 10 s of 16 ms frames
    const int before = steps;
    frame(FRAME_MS);
    if (EngineLoop::loop.elapsedTime != FRAME_MS) oddFrames.push_back(EngineLoop::loop.elapsedTime);
    if (steps == before) stalledFrames.push_back(i);
  }
  EXPECT_LT(kit::Lib::getTimer(), 0) << "the fake clock did cross the wrap";
  EXPECT_TRUE(oddFrames.empty()) << ::testing::PrintToString(oddFrames);
  EXPECT_TRUE(stalledFrames.empty()) << stalledFrames.size() << " frames ran no step, the first "
                                     << (stalledFrames.empty() ? -1 : stalledFrames.front());
  // 10000 ms run 999 whole steps, and the last 10 ms wait for the next frame.
  EXPECT_EQ(steps, 999);
  EXPECT_DOUBLE_EQ(engine->mainLoop.acc, 10);
  EXPECT_EQ(totalByName().toInt(), 10000);
  EXPECT_EQ(periodic, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
  EXPECT_EQ(once, std::vector<int>{700});
}

TEST_F(EngineLoopClockTest, TheTotalReadByNameWrapsAsAnIntegerWhileTweensRunOnThrough) {
  auto engine = start();
  kit::SimpleActuator::getTime = &EngineLoop::engineSeconds;
  const int32_t start = std::numeric_limits<int32_t>::max() - 1000;  // 1 s before the total wraps
  Engine::staticClass().setStatic("totalElapsedTime", Dynamic(start));
  auto sprite = std::make_shared<kit::Sprite>();
  auto props = Dynamic::stringMap();
  props.set("x", 100.0);
  kit::Actuate::tween(Dynamic(sprite), 2.0, props)->ease(kit::Linear::easeNone());

  std::vector<int64_t> readGaps;  // the wrapped difference of each two readings that was not one frame
  int32_t last = totalByName().toInt();
  for (int i = 0; i < 125; ++i) {  // 2000 ms
    frame(FRAME_MS);
    const Dynamic read = totalByName();
    ASSERT_TRUE(read.isInt()) << "a script reads an integer of milliseconds";
    const int32_t gap = kit::Lib::wrapMilliseconds(int64_t{read.toInt()} - last);
    if (gap != FRAME_MS) readGaps.push_back(gap);
    last = read.toInt();
    if (i == 93) {
      // 1504 ms in, past the wrap: three quarters of the way, give or take
      // the step still waiting in the accumulator.
      EXPECT_NEAR(sprite->x, 75, 1);
    }
  }
  EXPECT_TRUE(readGaps.empty()) << ::testing::PrintToString(readGaps);
  // Wrapped as the 32-bit count wraps: 2000 ms on from 1 s before the top.
  EXPECT_EQ(last, std::numeric_limits<int32_t>::min() + 999);
  EXPECT_DOUBLE_EQ(sprite->x, 100);
}

}  // namespace
