/*
 * Exercises the shared clock of Animation and the cutting, keeping and freeing of its frames. The
 * clock tests need no image: they build animations on a sprite whose atlas is inactive and step
 * them by hand through update or updateAll. The sheet tests write a PNG and its manifest into a
 * temporary folder, point the engine's scale and image folder at it and then load, so the sheet
 * has to exist before loadGraphics runs. The animation list, the asset library and the settings
 * are static, which is why the fixtures reset or restore them around a test.
 */
#include "com/quorvel/models/actor/Animation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AnimationSheetFiles.h"
#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/settings/Config.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/Graphics.h"
#include "runtime/Error.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::engine::Engine;
using quorvel::models::actor::Animation;
using quorvel::models::actor::Sprite;

class AnimationTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Tests below compare the whole list of clocked animations, so an entry left by an earlier
    // test would fail them.
    Animation::resetStatics();
    // Atlas 2 of the fixture game is not active: nothing loads by itself.
    sprite = std::make_shared<Sprite>(60, 2, "Clock", 0, false);
  }
  // Builds animation 0 with a single row of `across` cells of 32 by 32 pixels: `across` 2 gives an
  // image 64 wide and 32 high. `frames` and `durations` need not agree, which lets a test ask for
  // 3 frames with one duration. Without a parent the fixture's sprite is used.
  std::shared_ptr<Animation> make(bool looping, int32_t frames, std::vector<int32_t> durations, int32_t across = 1,
                                  std::shared_ptr<Sprite> parent = nullptr) {
    return std::make_shared<Animation>(0, "Run", parent ? parent : sprite, Animation::Hitboxes{}, Animation::Fixtures{},
                                       looping, true, 32 * across, 32, 0.0, 0.0, std::move(durations), frames, across,
                                       1);
  }
  std::shared_ptr<Sprite> sprite;
};

// A frame ends only when the timer is greater than its duration. After 10 steps the timer is
// exactly 100 and nothing turns; step 11 makes it 110, the index moves and 10 is carried over. The
// carried 10 makes each later turn come 10 steps after the last, at 21, 31 and 41, and step 42
// brings the final 10 up to 20.
TEST_F(AnimationTest, SharedClockAdvancesOneFrameAtMostAndCarriesTheExcess) {
  auto a = make(true, 2, {100, 100});
  std::vector<int> turns;
  for (int step = 1; step <= 42; ++step) {
    const int before = a->sharedFrameIndex;
    Animation::updateAll(10);
    if (a->sharedFrameIndex != before) turns.push_back(step);
  }
  EXPECT_EQ(turns, (std::vector<int>{11, 21, 31, 41})) << "each frame lasts 110 ms of 10 ms steps";
  EXPECT_DOUBLE_EQ(a->sharedTimer, 20);

  auto quick = make(true, 3, {0});
  // 1000 ms would cover many frames of 0 ms, yet the index moves by one. The unused time stays in
  // the timer, so each small update that follows turns one more frame.
  quick->update(1000);
  EXPECT_EQ(quick->sharedFrameIndex, 1) << "one frame per call";
  quick->update(0.5);
  EXPECT_EQ(quick->sharedFrameIndex, 2) << "an index past the durations lasts 0 ms";
  quick->update(0.5);
  EXPECT_EQ(quick->sharedFrameIndex, 0) << "looping starts again";
}

// The list holds raw pointers that updateAll walks, so an animation enters it only when it has
// something to advance and must leave it when destroyed.
TEST_F(AnimationTest, OnlyLoopingAnimationsOfSeveralFramesHaveAClock) {
  auto single = make(true, 1, {10});
  auto still = make(false, 3, {10, 10, 10});
  auto clock = make(true, 3, {10, 10, 10});
  EXPECT_EQ(Animation::s.allAnimations, (std::vector<Animation*>{clock.get()}));
  Animation::updateAll(15);
  EXPECT_EQ(still->sharedTimer, 0);
  EXPECT_EQ(single->sharedFrameIndex, 0);
  // Looping with 3 frames would normally earn a clock, but without a parent sprite the animation
  // stays out of the list, whose size is still 1 below.
  auto parentless =
      std::make_shared<Animation>(-1, "recyclingDefault", nullptr, Animation::Hitboxes{}, Animation::Fixtures{}, true,
                                  false, 1, 1, 0.0, 0.0, std::vector<int32_t>{10}, 3, 1, 1);
  EXPECT_EQ(parentless->frames, (std::vector<kit::BitmapDataPtr>{Animation::s.UNLOADED}))
      << "one slot, whatever the count";
  EXPECT_EQ(Animation::s.allAnimations.size(), 1u);
  clock.reset();
  EXPECT_TRUE(Animation::s.allAnimations.empty()) << "a destroyed animation leaves the list";
}

// The timer runs 11, which turns to frame 1 and leaves 1, then 12, then 23, which leaves 3, then
// 14, then 25, which leaves 5. The index cannot pass the last frame, but its 20 ms are still
// subtracted on each overrun, so the timer does not grow without end.
TEST_F(AnimationTest, LoopingTurnedOffAfterwardsStaysOnTheLastFrame) {
  auto a = make(true, 2, {10, 20});
  a->looping = false;
  for (int i = 0; i < 5; ++i) a->update(11);
  EXPECT_EQ(a->sharedFrameIndex, 1);
  EXPECT_DOUBLE_EQ(a->sharedTimer, 55 - 10 - 20 - 20) << "the last frame's duration still comes off";
}

TEST_F(AnimationTest, AFrameGridWithoutCellsOrTooManyFramesIsATextError) {
  struct Case {
    int32_t across, down, frames;
    std::string message;
  };
  // Each case breaks one limit: at least one cell across, at least one down, at most 65536 frames.
  // The last has a valid grid, so only its count can be refused.
  for (const Case& c :
       {Case{0, 1, 2, "Animation Run (0) of sprite Clock (60) has 0 frames across"},
        Case{2, 0, 2, "Animation Run (0) of sprite Clock (60) has 0 frames down"},
        Case{-2, 1, 2, "Animation Run (0) of sprite Clock (60) has -2 frames across"},
        Case{2, 1, 2147483647, "Animation Run (0) of sprite Clock (60) has 2147483647 frames, more than 65536"}}) {
    // Stays empty when nothing is thrown, so a constructor that accepts the values fails the
    // comparison below.
    std::string message;
    try {
      std::make_shared<Animation>(0, "Run", sprite, Animation::Hitboxes{}, Animation::Fixtures{}, true, true, 64, 32,
                                  0.0, 0.0, std::vector<int32_t>{10, 10}, c.frames, c.across, c.down);
    } catch (const runtime::Error& e) {
      message = e.value().toString();
    }
    EXPECT_EQ(message, c.message);
  }
  // The constructor threw, so no destructor will run to take the animation off the list; a pointer
  // already entered there would dangle at the next updateAll.
  EXPECT_TRUE(Animation::s.allAnimations.empty());
}

// Sheets served through the kit's asset library from a temporary folder.
class AnimationSheetTest : public AnimationTest {
 protected:
  // The library is emptied before the test as well as after it, since each sheet is registered
  // under the same name, "default". The scale and image folder are saved here because the tests
  // overwrite them.
  void SetUp() override {
    AnimationTest::SetUp();
    kit::Assets::reset();
    savedScale = quorvel::settings::EngineSettings::s.SCALE;
    savedBase = quorvel::settings::EngineSettings::s.IMG_BASE;
  }
  void TearDown() override {
    kit::Assets::reset();
    quorvel::settings::EngineSettings::s.SCALE = savedScale;
    quorvel::settings::EngineSettings::s.IMG_BASE = savedBase;
    AnimationTest::TearDown();
  }
  static uint32_t cellColour(int column, int row) { return animation_sheet::cellColour(column, row); }
  void writeSheet(const std::string& id, int cell) { animation_sheet::writeSheet(folder.path(), id, cell); }
  // Animation 2 of sprite 60, which is why its sheet is named sprite-60-2.png. The declared 96 by
  // 64 pixels in 3 by 2 cells give frames of 32 by 32 at scale 1. Only 5 of the 6 cells are
  // frames, so the last cell must stay unused.
  std::shared_ptr<Animation> sheetAnimation() {
    return std::make_shared<Animation>(2, "Walk", sprite, Animation::Hitboxes{}, Animation::Fixtures{}, true, true, 96,
                                       64, 0.0, 0.0, std::vector<int32_t>{10, 10, 10, 10, 10}, 5, 3, 2);
  }
  testing_support::TempFolder folder;
  double savedScale = 1;
  std::string savedBase;
};

// The declared size stays 96 by 64 while the image grows with the scale: at scale 2 the sheet is
// 192 by 128 and each frame 64 by 64. Frame 3 must come from column 0 of row 1, the first cell
// after the top row is used up.
TEST_F(AnimationSheetTest, FramesAreCutLeftToRightThenDownAtTheAssetScale) {
  for (const auto& [scale, base] : std::vector<std::pair<double, std::string>>{{1, "1x"}, {2, "2x"}}) {
    quorvel::settings::EngineSettings::s.SCALE = scale;
    quorvel::settings::EngineSettings::s.IMG_BASE = base;
    const int cell = int(32 * scale);
    writeSheet("assets/graphics/" + base + "/sprite-60-2.png", cell);
    auto a = sheetAnimation();
    a->loadGraphics();
    ASSERT_TRUE(a->graphicsLoaded) << base;
    ASSERT_EQ(a->frames.size(), 5u);
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < cells.size(); ++i) {
      const auto& frame = *a->frames[i];
      EXPECT_EQ(frame.width(), cell) << base << " frame " << i;
      EXPECT_EQ(frame.height(), cell) << base << " frame " << i;
      const uint32_t want = cellColour(cells[i].first, cells[i].second);
      // Neighbouring cells differ in colour, so looking at two opposite corners shows a cut that
      // is shifted by even one pixel.
      EXPECT_EQ(frame.getPixel32(0, 0), want) << base << " frame " << i;
      EXPECT_EQ(frame.getPixel32(cell - 1, cell - 1), want) << base << " frame " << i;
    }
    kit::Assets::reset();
  }
}

TEST_F(AnimationSheetTest, LoadingTwiceLoadsOnceAndTheSheetIsNotCached) {
  quorvel::settings::EngineSettings::s.SCALE = 1;
  quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
  const std::string id = "assets/graphics/1x/sprite-60-2.png";
  writeSheet(id, 32);
  auto a = sheetAnimation();
  a->loadGraphics();
  // A copy of the pointers, which keeps the first frames alive after unloading. Their addresses
  // cannot be reused, so comparing pointers later really tells old frames from new ones.
  const auto first = a->frames;
  // With the file gone, a second load that went back to the disk could not produce these frames
  // again.
  std::filesystem::remove(folder.path() / id);
  a->loadGraphics();
  EXPECT_EQ(a->frames, first) << "a loaded animation does not load again";
  EXPECT_TRUE(a->checkImageReadable());

  writeSheet(id, 32);
  auto cached = kit::Assets::getBitmapData(id);
  ASSERT_TRUE(cached);
  a->unloadGraphics();
  a->loadGraphics();
  EXPECT_TRUE(cached->readable() && cached->width() == 96) << "the cut sheet was its own copy, disposed alone";
  EXPECT_NE(a->frames[0], first[0]);
  EXPECT_FALSE(first[0]->readable()) << "unloading disposed the old frames";

  a->unloadGraphics();
  EXPECT_FALSE(a->graphicsLoaded);
  EXPECT_EQ(a->frames, std::vector<kit::BitmapDataPtr>(5, Animation::s.UNLOADED));
  EXPECT_TRUE(Animation::s.UNLOADED->readable()) << "the placeholder is never disposed";
  // Unloading an animation that is already unloaded must be harmless: its slots all hold the
  // shared placeholder, which other animations use too.
  a->unloadGraphics();
  EXPECT_FALSE(a->graphicsLoaded);
}

TEST_F(AnimationSheetTest, MissingSheetLeavesPlaceholdersAndUnreadableFramesAreTraced) {
  quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
  // The library is valid but lists another image only, so the lookup of sprite-60-2.png finds
  // nothing.
  writeSheet("assets/graphics/1x/other.png", 32);
  auto a = sheetAnimation();
  a->loadGraphics();
  EXPECT_FALSE(a->graphicsLoaded);
  EXPECT_EQ(a->frames, std::vector<kit::BitmapDataPtr>(5, Animation::s.UNLOADED));

  auto frame = std::make_shared<kit::BitmapData>(2, 2);
  frame->dispose();
  a->frames[0] = frame;
  // Capturing starts after the failed load, so the exact comparison below covers only the line
  // written by checkImageReadable.
  testing_support::TraceCapture traces;
  EXPECT_FALSE(a->checkImageReadable());
  EXPECT_EQ(traces.lines(), (std::vector<std::string>{"Can't get actor image with disposeImages enabled: Clock"}));
}

// The frame size comes from the declared size, not from the image: 3000000 over 3 columns is
// 1000000 wide and 64 over 2 rows is 32 high. That is compared with the 96 by 64 sheet before any
// frame is made, so the slots keep their placeholders.
TEST_F(AnimationSheetTest, FramesLargerThanTheirSheetAreNotCut) {
  quorvel::settings::EngineSettings::s.SCALE = 1;
  quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
  writeSheet("assets/graphics/1x/sprite-60-2.png", 32);
  auto a = std::make_shared<Animation>(2, "Walk", sprite, Animation::Hitboxes{}, Animation::Fixtures{}, true, true,
                                       3 * 1000000, 64, 0.0, 0.0, std::vector<int32_t>{10, 10}, 2, 3, 2);
  testing_support::TraceCapture traces;
  a->loadGraphics();
  EXPECT_FALSE(a->graphicsLoaded);
  EXPECT_EQ(a->frames, std::vector<kit::BitmapDataPtr>(2, Animation::s.UNLOADED));
  EXPECT_EQ(traces.lines(), (std::vector<std::string>{
                                "Animation Walk (2) of sprite Clock (60): frames of 1000000 by 32 do not fit its image "
                                "of 96 by 64"}));
}

// Sprite 61 belongs to atlas 1, unlike the fixture's sprite in atlas 2, so the constructor loads
// the sheet and loadGraphics is not called here. The 96 by 64 sheet is larger than the declared 64
// by 32, which is accepted.
TEST_F(AnimationSheetTest, AnAnimationOfAnActiveAtlasLoadsAtOnce) {
  quorvel::settings::EngineSettings::s.SCALE = 1;
  quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
  writeSheet("assets/graphics/1x/sprite-61-0.png", 32);
  auto shared = std::make_shared<Sprite>(61, 1, "Shared", 0, false);
  auto a = make(true, 2, {10, 10}, 2, shared);
  EXPECT_TRUE(a->graphicsLoaded);
}

// Pixels are dropped only when disposeImages is on and the sprite is not marked readable. Both
// values are set before loadGraphics, which is where the pixels are kept or freed.
TEST_F(AnimationSheetTest, OnlyUnreadableSpritesLoseTheirFramePixelsWhileImagesAreDisposed) {
  using quorvel::settings::Config;
  quorvel::settings::EngineSettings::s.SCALE = 1;
  quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
  writeSheet("assets/graphics/1x/sprite-60-2.png", 32);
  struct Case {
    bool disposeImages, readableImages, framesKeepPixels;
  };
  for (const Case c :
       {Case{false, false, true}, Case{false, true, true}, Case{true, true, true}, Case{true, false, false}}) {
    const std::string what = std::string("disposeImages ") + (c.disposeImages ? "on" : "off") + ", readable " +
                             (c.readableImages ? "yes" : "no");
    Config::s.disposeImages = c.disposeImages;
    sprite->readableImages = c.readableImages;
    auto a = sheetAnimation();
    a->loadGraphics();
    ASSERT_TRUE(a->graphicsLoaded) << what;
    for (const auto& frame : a->frames) {
      EXPECT_EQ(frame->readable(), c.framesKeepPixels) << what;
      EXPECT_EQ(frame->width(), 32) << what << ": a frame on the GPU keeps its size";
    }
    if (c.framesKeepPixels) {
      // Frame 4 is column 1 of row 1, whose colour works out as 0xFF410002.
      EXPECT_EQ(a->frames[4]->getPixel32(5, 5), cellColour(1, 1)) << what;
    } else {
      EXPECT_EQ(a->frames[0]->pixels().capacity(), 0u) << what << ": the pixels are freed, not kept aside";
      EXPECT_EQ(a->frames[0]->getPixel32(5, 5), 0u) << what;
    }
    quorvel::graphics::BitmapAnimation shown(a);
    auto g = std::make_shared<quorvel::graphics::G>();
    // A new Graphics for each case, so empty() speaks of this one draw only.
    g->graphics = std::make_shared<kit::Graphics>();
    testing_support::TraceCapture traces;
    EXPECT_EQ(a->checkImageReadable(), c.framesKeepPixels) << what;
    const auto current = shown.getCurrentImage();
    shown.draw(*g, 0, 0, 0, 1);
    if (c.disposeImages && !c.framesKeepPixels) {
      EXPECT_EQ(current, Animation::s.UNLOADED) << what;
      EXPECT_TRUE(g->graphics->empty()) << what << ": nothing is drawn without the pixels";
      ASSERT_FALSE(traces.lines().empty());
      // Only the first line is compared, because getCurrentImage and draw run under the same
      // capture and may add lines of their own.
      EXPECT_EQ(traces.lines().front(), "Can't get actor image with disposeImages enabled: Clock") << what;
    } else {
      EXPECT_EQ(current, a->frames[0]) << what;
      EXPECT_FALSE(g->graphics->empty()) << what;
      EXPECT_TRUE(traces.lines().empty()) << what;
    }
  }
  // The last case left this static switch on, and it would outlive the test.
  Config::s.disposeImages = false;
}

}  // namespace
