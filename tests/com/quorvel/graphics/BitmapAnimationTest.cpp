/*
 * Tests the clock that moves a BitmapAnimation through the frames of an Animation model. update()
 * adds time and may change the frame, which marks the picture as out of date; updateBitmap() then
 * shows the new frame and clears the mark. The cases cover carried-over time, looping and
 * stopping, private durations, and models whose frame and timer are shared.
 */
#include "com/quorvel/graphics/BitmapAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"

namespace {

using quorvel::graphics::BitmapAnimation;
using quorvel::models::actor::Animation;
using quorvel::models::actor::Sprite;

class BitmapAnimationTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Animation::resetStatics();
    // Settings are reset here and not in this class's TearDown, so a SCALE set by one test is
    // undone before the next begins.
    quorvel::settings::Config::resetStatics();
    quorvel::settings::EngineSettings::resetStatics();
    // Atlas 2 of the fixture game is not active: no pictures load.
    sprite = std::make_shared<Sprite>(60, 2, "Clock", 0, false);
  }
  void TearDown() override {
    Animation::resetStatics();
    GameDataTest::TearDown();
  }
  std::shared_ptr<Animation> model(bool looping, bool sync, std::vector<int32_t> durations) {
    // Counted before the call, because durations is moved from there and arguments have no fixed
    // order of evaluation. The frames lie in one row, so each is 32 by 16.
    const auto frames = static_cast<int32_t>(durations.size());
    return std::make_shared<Animation>(0, "Run", sprite, Animation::Hitboxes{}, Animation::Fixtures{}, looping, sync,
                                       32 * frames, 16, 0.0, 0.0, std::move(durations), frames, frames, 1);
  }
  // The updates (1-based) at which the frame changed.
  static std::vector<int> turns(BitmapAnimation& a, int updates, double elapsed) {
    std::vector<int> at;
    for (int i = 1; i <= updates; ++i) {
      const int before = a.getCurrentFrame();
      a.update(elapsed);
      if (a.getCurrentFrame() != before) {
        at.push_back(i);
        EXPECT_TRUE(a.needsBitmapUpdate()) << "update " << i;
        // Clears the mark, so the check at the next turn sees a mark made by that turn.
        a.updateBitmap();
      }
    }
    return at;
  }
  std::shared_ptr<Sprite> sprite;
};

// Ten updates reach exactly 100, which is not enough. The eleventh makes 110, so the frame turns
// and 10 is left over. From there ten more updates reach 110 again, which gives 21 and then 31.
TEST_F(BitmapAnimationTest, AFrameEndsOnlyWhenItsTimeIsStrictlyExceeded) {
  BitmapAnimation a(model(true, false, {100, 100, 100}));
  EXPECT_EQ(turns(a, 31, 10), (std::vector<int>{11, 21, 31}));
  EXPECT_EQ(a.getCurrentFrame(), 0) << "looped back";
  EXPECT_DOUBLE_EQ(a.timer, 10) << "the surplus carried over";
}

// 350 is over 100, so the frame moves to 1 and 250 stays on the timer. Each update(0) then takes
// off another 100: 150 at frame 2, then 50 back at frame 0.
TEST_F(BitmapAnimationTest, ALongUpdateAdvancesOneFrameAndKeepsTheRest) {
  BitmapAnimation a(model(true, false, {100, 100, 100}));
  a.update(350);
  EXPECT_EQ(a.getCurrentFrame(), 1);
  EXPECT_DOUBLE_EQ(a.timer, 250);
  a.update(0);
  a.update(0);
  EXPECT_EQ(a.getCurrentFrame(), 0);
  EXPECT_DOUBLE_EQ(a.timer, 50);
}

TEST_F(BitmapAnimationTest, ANonLoopingAnimationStopsOnItsLastFrameUntilSetAgain) {
  BitmapAnimation a(model(false, false, {10, 10, 10}));
  EXPECT_FALSE(a.isFinished());
  for (int i = 0; i < 10; ++i) a.update(11);
  EXPECT_EQ(a.getCurrentFrame(), 2);
  EXPECT_TRUE(a.isFinished());
  // Clears the mark left by the run, so the next checks are about setFrame alone.
  a.updateBitmap();
  // Setting a frame ends the finished state, even when it is the last frame.
  a.setFrame(2);
  EXPECT_FALSE(a.isFinished());
  EXPECT_FALSE(a.needsBitmapUpdate()) << "the same frame needs no new image";
  a.setFrame(0);
  EXPECT_TRUE(a.needsBitmapUpdate());
  a.setFrame(7);
  EXPECT_EQ(a.getCurrentFrame(), 0) << "out of range goes to frame 0";
  a.setFrame(-1);
  EXPECT_EQ(a.getCurrentFrame(), 0);

  BitmapAnimation single(model(false, false, {10}));
  EXPECT_TRUE(single.isFinished()) << "a one-frame animation is finished from the start";
}

TEST_F(BitmapAnimationTest, PrivateDurationsLeaveTheModelAndOtherAnimationsAlone) {
  auto shared = model(true, false, {100, 100, 100});
  BitmapAnimation a(shared), b(shared);
  a.setFrameDuration(1, 50);
  // There are three frames, so index 9 is out of range and changes nothing.
  a.setFrameDuration(9, 50);
  EXPECT_EQ(a.getFrameDurations(), (std::vector<int32_t>{100, 50, 100}));
  EXPECT_EQ(b.getFrameDurations(), (std::vector<int32_t>{100, 100, 100}));
  EXPECT_EQ(shared->durations, (std::vector<int32_t>{100, 100, 100}));
  b.setFrameDurations(20);
  EXPECT_EQ(b.getFrameDurations(), (std::vector<int32_t>{20, 20, 20}));
  EXPECT_EQ(shared->durations, (std::vector<int32_t>{100, 100, 100}));
}

TEST_F(BitmapAnimationTest, ASyncedLoopingAnimationShowsTheSharedFrame) {
  auto synced = model(true, true, {100, 100});
  BitmapAnimation a(synced);
  // Written straight into the model, as the shared clock. The animation takes over this frame and
  // timer, and the 5000 passed to update() has no effect.
  synced->sharedFrameIndex = 1;
  synced->sharedTimer = 30;
  a.update(5000);
  EXPECT_EQ(a.getCurrentFrame(), 1);
  EXPECT_DOUBLE_EQ(a.timer, 30);
  EXPECT_TRUE(a.needsBitmapUpdate());

  BitmapAnimation own(model(false, true, {100, 100}));
  own.update(101);
  EXPECT_EQ(own.getCurrentFrame(), 1) << "a synced animation that does not loop keeps its own clock";
}

TEST_F(BitmapAnimationTest, TheBitmapIsCentredAndShowsTheFrameOnlyWhenUpdated) {
  // Set before the animation is built, as its position is checked right after. A 32 by 16 frame at
  // scale 2 is 64 by 32, and half of that gives -32 and -16.
  quorvel::settings::EngineSettings::s.SCALE = 2;
  auto m = model(true, false, {10, 10});
  BitmapAnimation a(m);
  EXPECT_DOUBLE_EQ(a.x, -32);
  EXPECT_DOUBLE_EQ(a.y, -16);
  EXPECT_EQ(a.bitmapData, m->frames[0]);
  a.update(11);
  EXPECT_EQ(a.bitmapData, m->frames[0]) << "update only marks the change";
  a.updateBitmap();
  EXPECT_EQ(a.bitmapData, m->frames[1]);
  EXPECT_FALSE(a.needsBitmapUpdate());
}

}  // namespace
