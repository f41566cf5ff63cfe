#include "kit/display/StatsMeter.h"

#include <gtest/gtest.h>

#include "kit/Lib.h"
#include "kit/display/Stage.h"

namespace {

class StatsMeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Lib::setTimer([this] { return now; });
    stage = kit::Stage::create(320, 200);
    stage->addChild(meter);
  }
  void TearDown() override { kit::Lib::setTimer({}); }
  void frames(int count, int32_t every) {
    for (int i = 0; i < count; ++i) {
      now += every;
      stage->broadcastEnterFrame();
    }
  }
  int32_t now = 5000;
  kit::StagePtr stage;
  kit::StatsMeterPtr meter = std::make_shared<kit::StatsMeter>();
};

TEST_F(StatsMeterTest, TheRateIsTheFramesOfTheLastWholeSecond) {
  EXPECT_EQ(meter->framesPerSecond(), 0);
  EXPECT_GT(meter->width(), 0);
  EXPECT_LE(meter->width(), kit::StatsMeter::WIDTH);
  frames(1, 16);  // opens the reading
  frames(40, 25);
  EXPECT_EQ(meter->framesPerSecond(), 40);
  // Uneven frames: 20 at 10 ms and 20 at 40 ms make 40 frames in 1 s.
  frames(20, 10);
  EXPECT_EQ(meter->framesPerSecond(), 40) << "the next reading is not whole yet";
  frames(20, 40);
  EXPECT_EQ(meter->framesPerSecond(), 40);
  // One frame that took 2 s: a reading of 0.5, rounded.
  frames(1, 2000);
  EXPECT_EQ(meter->framesPerSecond(), 1);
}

TEST_F(StatsMeterTest, TimeOffTheStageIsNotCounted) {
  frames(1, 10);
  frames(30, 20);
  stage->removeChild(meter);
  now += 5000;
  stage->addChild(meter);
  frames(1, 10);  // a fresh reading starts here, not 5 s back
  frames(50, 20);
  EXPECT_EQ(meter->framesPerSecond(), 50);
}

TEST_F(StatsMeterTest, AClockThatGoesBackStartsAFreshReading) {
  frames(1, 10);
  frames(30, 20);
  now = 100;
  frames(1, 0);
  frames(25, 40);
  EXPECT_EQ(meter->framesPerSecond(), 25);
}

}  // namespace
