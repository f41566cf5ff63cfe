/*
 * Checks how image backgrounds load, tile and unload their frames, using small image files that
 * the fixture writes and a screen size that a test can set. loadGraphics reads one file per
 * duration and, for a repeating background, extends each frame by whole copies; drawRepeated does
 * the same to the image in img. Tests of drawRepeated put an image into img by hand and need no
 * files for it. A side shorter than the screen gets as many copies as fit whole, plus one.
 */
#include <gtest/gtest.h>

#include "BackgroundImages.h"
#include "com/quorvel/models/background/ScrollingBackground.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::background::ImageBackground;
using quorvel::models::background::ScrollingBackground;

constexpr int32_t ACTIVE_ATLAS = 1, NO_ATLAS = -1;

class ImageBackgroundTest : public testing_support::BackgroundImagesTest {
 protected:
  std::shared_ptr<ImageBackground> background(int32_t id, std::vector<int32_t> durations, bool repeats,
                                              int32_t atlas = NO_ATLAS) {
    return std::make_shared<ImageBackground>(id, atlas, "Hills", std::move(durations), 0.5, 0.25, repeats);
  }
};

TEST_F(ImageBackgroundTest, OneFramePerDurationAndOneWithoutAny) {
  for (int k = 0; k < 3; ++k) writeFrame(40, k, 8, 8);
  auto none = background(40, {}, false);
  // No durations still means one frame, so only the file ending in -0.png is used although three
  // exist.
  none->loadGraphics();
  ASSERT_EQ(none->frames.size(), 1u);
  EXPECT_EQ(none->frames[0]->getPixel32(3, 3), frameColour(0)) << "the frame ending in -0.png";
  auto three = background(40, {100, 100, 100}, false);
  three->loadGraphics();
  ASSERT_EQ(three->frames.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(three->frames[size_t(k)]->getPixel32(3, 3), frameColour(k)) << k;
  EXPECT_EQ(three->img, three->frames[0]);
  EXPECT_TRUE(three->graphicsLoaded);
}

TEST_F(ImageBackgroundTest, AnActiveAtlasLoadsAtConstructionAndTheFlagOfTilingStartsClear) {
  writeFrame(41, 0, 8, 8);
  auto loaded = background(41, {100}, true, ACTIVE_ATLAS);
  EXPECT_TRUE(loaded->graphicsLoaded);
  EXPECT_EQ(loaded->img->width(), 648) << "tiled at load to the multiple of 8 above the 640-pixel screen";
  // Tiling at load leaves the flag clear; it is drawRepeated that sets it, even when the image
  // already covers the screen.
  EXPECT_FALSE(loaded->repeated);
  auto waiting = background(41, {100}, true, 2);
  EXPECT_FALSE(waiting->graphicsLoaded) << "atlas 2 is not loaded";
  EXPECT_FALSE(waiting->img);
}

TEST_F(ImageBackgroundTest, RepeatingTilesEachFrameToWholeCopiesCoveringTheScreen) {
  // 1024 is exactly 4 * 256, yet the result is 5 copies, 1280 wide, because one copy is added to
  // the whole ones that fit. In height 520 / 256 gives 2, so 3 copies make 768.
  screen.screenWidth = 1024;
  screen.screenHeight = 520;
  writeFrame(42, 0, 256, 256);
  writeFrame(42, 1, 256, 256);
  auto b = background(42, {100, 100}, true);
  b->loadGraphics();
  ASSERT_EQ(b->frames.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const auto& frame = *b->frames[size_t(k)];
    ASSERT_EQ(frame.width(), 1280) << k;
    ASSERT_EQ(frame.height(), 768) << k;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 5; ++column) {
        const int x = column * 256, y = row * 256;
        // The red and blue corner markers show that each copy starts and ends on its grid cell;
        // the inner pixel shows that it came from frame k and not from the other one.
        EXPECT_EQ(frame.getPixel32(x, y), 0xFFFF0000u) << "copy " << column << "," << row;
        EXPECT_EQ(frame.getPixel32(x + 255, y + 255), 0xFF0000FFu) << "copy " << column << "," << row;
        EXPECT_EQ(frame.getPixel32(x + 100, y + 100), frameColour(k)) << "copy " << column << "," << row;
      }
  }
  EXPECT_EQ(b->img, b->frames[0]);
}

TEST_F(ImageBackgroundTest, TilingFollowsTheScale) {
  // The screen is 100 * 2 = 200 by 50 * 2 = 100 screen pixels, so 64-pixel copies run to 4 * 64 =
  // 256 and 2 * 64 = 128.
  EngineSettings::s.SCALE = 2;
  screen.screenWidth = 100;
  screen.screenHeight = 50;
  writeFrame(43, 0, 64, 64);
  auto b = background(43, {}, true);
  b->loadGraphics();
  EXPECT_EQ(b->img->width(), 256) << "200 screen pixels wide";
  EXPECT_EQ(b->img->height(), 128);
}

TEST_F(ImageBackgroundTest, AnImageThatCoversTheScreenStaysAsLoaded) {
  auto b = background(44, {}, true);
  auto big = std::make_shared<kit::BitmapData>(700, 500);
  b->img = big;
  b->drawRepeated(640, 480);
  EXPECT_EQ(b->img, big);
  EXPECT_TRUE(b->repeated);
}

TEST_F(ImageBackgroundTest, OnlyTheShortSideIsExtended) {
  auto b = background(45, {}, true);
  // The height takes 480 / 100 = 4 whole copies plus one, 500; the width is handled on its own and
  // stays.
  b->img = std::make_shared<kit::BitmapData>(1000, 100);
  b->drawRepeated(640, 480);
  EXPECT_EQ(b->img->width(), 1000) << "already wider than the screen";
  EXPECT_EQ(b->img->height(), 500);
}

TEST_F(ImageBackgroundTest, AMissingOrEmptyFrameIsKeptEmptyAndTraced) {
  writeFrame(46, 0, 8, 8);
  testing_support::TraceCapture traces;
  auto b = background(46, {100, 100}, true);
  b->loadGraphics();
  ASSERT_EQ(b->frames.size(), 2u);
  EXPECT_TRUE(b->frames[0]);
  EXPECT_FALSE(b->frames[1]) << "frame 1 has no file";
  EXPECT_TRUE(traces.contains("background-46-1.png"));
  // A null image, one without any area, and one with a height but no width: the screen cannot be
  // divided by a side of 0, so all three must come back as they were.
  for (auto empty :
       {kit::BitmapDataPtr(), std::make_shared<kit::BitmapData>(0, 0), std::make_shared<kit::BitmapData>(0, 16)}) {
    b->img = empty;
    b->drawRepeated(640, 480);
    EXPECT_EQ(b->img, empty) << "nothing to repeat";
  }
}

TEST_F(ImageBackgroundTest, UnloadingLeavesPlaceholdersAndLoadingRestoresTheFrames) {
  writeFrame(47, 0, 8, 8);
  writeFrame(47, 1, 8, 8);
  auto b = background(47, {100, 100}, false);
  b->loadGraphics();
  // Moved off 0 so that the reset by unloadGraphics shows.
  b->currFrame = 1;
  b->unloadGraphics();
  EXPECT_FALSE(b->graphicsLoaded);
  EXPECT_EQ(b->currFrame, 0);
  ASSERT_EQ(b->img->width(), 1);
  ASSERT_EQ(b->frames.size(), 2u);
  EXPECT_EQ(b->frames[0], b->img);
  EXPECT_EQ(b->frames[1], b->img);
  const auto placeholder = b->img;
  b->unloadGraphics();
  EXPECT_EQ(b->img, placeholder) << "a second unload changes nothing";
  b->loadGraphics();
  ASSERT_EQ(b->frames.size(), 2u);
  EXPECT_EQ(b->frames[1]->getPixel32(3, 3), frameColour(1));
  const auto first = b->frames[0];
  b->loadGraphics();
  EXPECT_EQ(b->frames[0], first) << "a second load changes nothing";
}

TEST_F(ImageBackgroundTest, AScrollingBackgroundIsReachableByItsNewName) {
  runtime::registerClasses<ScrollingBackground>();
  auto made = runtime::createInstance(
      "com.quorvel.models.background.ScrollingBackground",
      std::vector<runtime::Dynamic>{48, NO_ATLAS, "Clouds", runtime::Dynamic::array({100, 200}), 0.5, 0, true, 3, -4});
  auto scrolling = std::dynamic_pointer_cast<ScrollingBackground>(made);
  ASSERT_TRUE(scrolling);
  EXPECT_EQ(scrolling->durations, (std::vector<int32_t>{100, 200}));
  EXPECT_EQ(scrolling->xVelocity, 3);
  EXPECT_EQ(scrolling->yVelocity, -4);
  EXPECT_EQ(scrolling->sID, "48,Clouds");
  // NO_ATLAS kept the constructor from loading, so by name the field reads null, not an empty
  // array.
  EXPECT_TRUE(scrolling->getField("frames").isNull()) << "no frames before the graphics load";
}

}  // namespace
