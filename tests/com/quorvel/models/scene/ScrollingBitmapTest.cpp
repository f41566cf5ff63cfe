/*
 * Checks a bitmap display that repeats one image as a three by three mosaic and moves it by camera
 * parallax, by a running scroll offset, or by both. The tests construct it with velocities and
 * parallax factors, call update a known number of times and compare the kept offsets xP and yP
 * with the whole-number positions of the copies. Copy sizes are read again at layout, so replaced
 * images change the wrapping. The last tests read and replace copies by name, where the display
 * has to keep its list of copies and its children in step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "com/quorvel/models/scene/ScrollingBitmap.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Class.h"
#include "runtime/Dynamic.h"
#include "support/ErrorText.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::scene::ScrollingBitmap;

class ScrollingBitmapTest : public testing::Test {
 protected:
  // The velocity is multiplied by the global SCALE, so a value left by another test would change
  // the expected offsets.
  void SetUp() override { EngineSettings::resetStatics(); }
  void TearDown() override { EngineSettings::resetStatics(); }
  static kit::BitmapDataPtr image(int width, int height) { return std::make_shared<kit::BitmapData>(width, height); }
  // The x of every copy, image1 first.
  static std::vector<double> copiesX(const ScrollingBitmap& s) {
    std::vector<double> out;
    // Empty slots are skipped because a display that does not repeat fills the first one alone.
    for (const auto& copy : s.images)
      if (copy) out.push_back(copy->x);
    return out;
  }
};

TEST_F(ScrollingBitmapTest, NineCopiesSurroundTheCentreInTheirLayoutOrder) {
  ScrollingBitmap s(image(100, 50), 0, 0);
  ASSERT_EQ(s.numChildren(), 9);
  // The order is centre, left, right, then the row above and the row below, both from left to
  // right. Other tests index images by it: images[2] is the right neighbour and images[4] the copy
  // above.
  const std::vector<std::pair<double, double>> at = {{0, 0},     {-100, 0},  {100, 0}, {-100, -50}, {0, -50},
                                                     {100, -50}, {-100, 50}, {0, 50},  {100, 50}};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(s.getChildAt(i), s.images[size_t(i)]) << "image" << i + 1;
    EXPECT_EQ(s.images[size_t(i)]->x, at[size_t(i)].first) << "image" << i + 1;
    EXPECT_EQ(s.images[size_t(i)]->y, at[size_t(i)].second) << "image" << i + 1;
    EXPECT_EQ(s.images[size_t(i)]->bitmapData, s.images[0]->bitmapData) << "the copies share one image";
  }
  // The last argument turns repeating off, which leaves the centre copy as the single child.
  ScrollingBitmap single(image(100, 50), 0, 0, 0, 0, 0, false);
  EXPECT_EQ(single.numChildren(), 1);
}

TEST_F(ScrollingBitmapTest, WithNeitherParallaxNorScrollingItNeverMoves) {
  ScrollingBitmap s(image(100, 100), 0, 0);
  for (double x : {0.0, 500.0, -300.0}) s.update(x, x, 10);
  EXPECT_EQ(s.images[0]->x, 0);
  EXPECT_EQ(s.images[0]->y, 0);
}

TEST_F(ScrollingBitmapTest, ParallaxWrapsOnlyBelowMinusOneCopy) {
  ScrollingBitmap s(image(100, 100), 0, 0, 0.5, 0);
  // 500 * 0.5 puts the mosaic at -250. Taking off whole copies of 100 leaves -50, which looks the
  // same on screen because the copies are identical.
  s.update(500, 0, 10);
  EXPECT_EQ(s.xPos, -50) << "-250 wraps into (-100, 0]";
  EXPECT_EQ(copiesX(s), (std::vector<double>{-50, -150, 50, -150, -50, 50, -150, -50, 50}));
  // The camera at -100 gives +50, and the wrap applies to positions below minus one copy, so it
  // stays.
  s.update(-100, 0, 10);
  EXPECT_EQ(s.images[0]->x, 50) << "a positive position is not wrapped";
}

TEST_F(ScrollingBitmapTest, ScrollingAccumulatesAndWrapsPastOneCopy) {
  ScrollingBitmap s(image(100, 100), 25, 0);
  // An update with 10 adds a tenth of the velocity, 2.5. The pairs show that xP keeps the fraction
  // while the copy is placed at the value rounded down; rounding xP itself would lose half a pixel
  // on the first step.
  const std::vector<std::pair<double, double>> first = {{2.5, 2}, {5, 5}, {7.5, 7}, {10, 10}};
  for (const auto& [xP, x] : first) {
    s.update(0, 0, 10);
    EXPECT_EQ(s.xP, xP);
    EXPECT_EQ(s.images[0]->x, x);
  }
  while (s.xP < 100) s.update(0, 0, 10);
  // Forty steps of 2.5 reach 100 without rounding error, so the exact comparison holds. The wrap
  // tests for greater than the width, not for equal.
  EXPECT_EQ(s.xP, 100) << "exactly one copy is not past it";
  EXPECT_EQ(s.images[0]->x, 100);
  s.update(0, 0, 10);
  // The offset restarts at 0, and the 2.5 beyond the copy is dropped, not carried over.
  EXPECT_EQ(s.xP, 0) << "102.5 is past one copy";
  EXPECT_EQ(s.images[0]->x, 0);
  EXPECT_EQ(s.images[1]->x, -100);
}

TEST_F(ScrollingBitmapTest, TheVelocityIsScaled) {
  EngineSettings::s.SCALE = 2;
  ScrollingBitmap s(image(100, 100), 25, -10);
  s.update(0, 0, 10);
  // 25 * 2 gives 50, a tenth of which is 5; -10 gives -2 in the same way.
  EXPECT_EQ(s.xP, 5);
  EXPECT_EQ(s.yP, -2);
}

TEST_F(ScrollingBitmapTest, NegativeVelocitiesRoundDownAndWrapBelowMinusOneCopy) {
  ScrollingBitmap s(image(100, 100), -25, 0);
  s.update(0, 0, 10);
  // Rounding goes down and not towards zero, so motion to the left shows -3 where truncation would
  // show -2.
  EXPECT_EQ(s.images[0]->x, -3) << "-2.5 rounds down";
  while (s.xP > -100) s.update(0, 0, 10);
  EXPECT_EQ(s.xP, -100);
  // The next step would be -102.5, below minus one copy, and the offset goes back to 0 as it does
  // in the other direction.
  s.update(0, 0, 10);
  EXPECT_EQ(s.xP, 0);
}

TEST_F(ScrollingBitmapTest, ASingleCopyDriftsWithoutBound) {
  ScrollingBitmap s(image(100, 100), 25, 0, 0, 0, 0, false);
  // A hundred steps of 2.5 make 250, more than two widths. Without neighbours there is no
  // identical copy to jump to, so a wrap would be visible.
  for (int i = 0; i < 100; ++i) s.update(0, 0, 10);
  EXPECT_EQ(s.xP, 250);
  EXPECT_EQ(s.images[0]->x, 250);
}

TEST_F(ScrollingBitmapTest, StoppingFreezesTheOffsetAndStartingGoesOnFromIt) {
  ScrollingBitmap s(image(100, 100), 25, 0);
  for (int i = 0; i < 4; ++i) s.update(0, 0, 10);
  ASSERT_EQ(s.images[0]->x, 10);
  s.stop();
  for (int i = 0; i < 3; ++i) s.update(0, 0, 10);
  EXPECT_EQ(s.images[0]->x, 10) << "a stopped mosaic stays in place";
  EXPECT_EQ(s.xP, 10);
  s.start();
  // The first step after start() adds 2.5 to the kept 10, so the pause causes no jump.
  s.update(0, 0, 10);
  EXPECT_EQ(s.xP, 12.5);
  EXPECT_EQ(s.images[0]->x, 12);
}

TEST_F(ScrollingBitmapTest, AStoppedParallaxMosaicFollowsTheCameraAlone) {
  ScrollingBitmap s(image(100, 100), 25, 0, 0.5, 0);
  for (int i = 0; i < 4; ++i) s.update(40, 0, 10);
  // The two motions add up: camera 40 * 0.5 gives -20, and four steps of 2.5 give 10.
  EXPECT_EQ(s.images[0]->x, -20 + 10);
  s.stop();
  s.update(60, 0, 10);
  // The camera part alone is left, 60 * 0.5 = 30. With a parallax factor the stopped display drops
  // its offset, whereas without one it stays where the offset had brought it.
  EXPECT_EQ(s.images[0]->x, -30) << "no scroll offset while stopped";
}

TEST_F(ScrollingBitmapTest, AnEmptyImageHasNothingToWrapBy) {
  // A null image and one of 0 by 0 pixels must act alike. A remainder by a width of 0 would be
  // NaN, so the parallax position is left unwrapped at -500 and 500.
  for (auto img : {kit::BitmapDataPtr(), image(0, 0)}) {
    ScrollingBitmap s(img, 25, 25, 0.5, 0.5);
    for (int i = 0; i < 3; ++i) s.update(1000, -1000, 10);
    EXPECT_EQ(s.cacheWidth, 0);
    EXPECT_EQ(s.xP, 0) << "any offset is past a copy of no size";
    EXPECT_EQ(s.images[0]->x, -500);
    EXPECT_EQ(s.images[0]->y, 500);
    for (const auto& copy : s.images) EXPECT_FALSE(std::isnan(copy->x) || std::isnan(copy->y));
  }
}

TEST_F(ScrollingBitmapTest, ANewImageOfAnotherSizeTakesEffectAtTheNextLayout) {
  ScrollingBitmap s(image(100, 100), 0, 0, 1, 0);
  // The images are swapped on the bitmaps directly, without telling the display, which therefore
  // has to read the size again in update.
  for (const auto& copy : s.images) copy->bitmapData = image(40, 40);
  s.update(100, 0, 10);
  EXPECT_EQ(s.cacheWidth, 40);
  // -100 less two whole copies of 40 leaves -20, and the right neighbour stands 40 further at 20.
  EXPECT_EQ(s.images[0]->x, -20) << "-100 wraps by the new width";
  EXPECT_EQ(s.images[2]->x, 20);
}

TEST_F(ScrollingBitmapTest, TheCopiesAndOptionalArgumentsAreReachableByName) {
  runtime::Dynamic img(image(10, 10));
  auto made = std::dynamic_pointer_cast<ScrollingBitmap>(
      ScrollingBitmap::staticClass().create(std::vector<runtime::Dynamic>{img, 0, 0}));
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->repeats) << "repeating is the default";
  // Names count from one and the array from zero, so image9 is images[8].
  EXPECT_EQ(made->getField("image9").as<kit::Bitmap>(), made->images[8]);
  auto single = std::dynamic_pointer_cast<ScrollingBitmap>(
      ScrollingBitmap::staticClass().create(std::vector<runtime::Dynamic>{img, 1, 0, 0, 0, 7, false}));
  EXPECT_FALSE(single->repeats);
  EXPECT_EQ(single->backgroundID, 7);
  EXPECT_TRUE(single->getField("image2").isNull());
  single->callMethod("stop", {});
  EXPECT_FALSE(single->running);
}

TEST_F(ScrollingBitmapTest, ABitmapWrittenByNameIsShownInThePlaceOfTheCopyItReplaces) {
  auto s = std::make_shared<ScrollingBitmap>(image(100, 50), 0, 0, 1, 0);
  const runtime::Dynamic display(s);
  const auto old = s->images[4];
  auto fresh = std::make_shared<kit::Bitmap>(image(100, 50));
  // The write has to change three things together: the slot in images, the child at the same
  // index, and the parent of the bitmap that leaves. The new one also takes over the old position,
  // so it stands correctly before the next update.
  display.set("image5", runtime::Dynamic(fresh));
  EXPECT_EQ(display.get("image5").as<kit::Bitmap>(), fresh);
  EXPECT_EQ(s->getChildAt(4), fresh) << "fifth of the nine children, as image5 was";
  EXPECT_EQ(s->numChildren(), 9);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(fresh->x, 0);
  EXPECT_EQ(fresh->y, -50) << "where image5 stood";
  s->update(30, 0, 10);
  EXPECT_EQ(fresh->x, -30) << "and laid out with the others";

  // A new image1 of another size sets the copy size of the next layout.
  display.set("image1", runtime::Dynamic(std::make_shared<kit::Bitmap>(image(40, 40))));
  s->update(30, 0, 10);
  EXPECT_EQ(s->cacheWidth, 40);
  // -30 is not below minus one copy of 40, so nothing wraps and the right neighbour lands at 10.
  EXPECT_EQ(s->images[2]->x, -30 + 40);
}

TEST_F(ScrollingBitmapTest, AWriteByNameOfACopyTheDisplayCannotShowIsRefusedAndChangesNothing) {
  auto repeating = std::make_shared<ScrollingBitmap>(image(10, 10), 0, 0);
  auto single = std::make_shared<ScrollingBitmap>(image(10, 10), 0, 0, 0, 0, 0, false);
  const std::string cls = "Field image2 of com.quorvel.models.scene.ScrollingBitmap ";
  // The first case names a slot that a single display lacks. The second offers a bitmap that
  // already fills another slot of the same display; taking it would put one child in two places.
  const struct {
    std::shared_ptr<ScrollingBitmap> display;
    runtime::Dynamic written;
    std::string error;
  } cases[] = {
      {single, runtime::Dynamic(std::make_shared<kit::Bitmap>(image(10, 10))),
       cls + "does not exist: a display that does not repeat has image1 alone"},
      {repeating, runtime::Dynamic(repeating->images[6]), cls + "cannot take the Bitmap of image7"},
  };
  for (const auto& c : cases) {
    // Both lists are copied before the write, so the comparison afterwards shows that a refused
    // write left no partial change.
    const auto children = c.display->children();
    const auto copies = c.display->images;
    EXPECT_EQ(testing_support::errorOf([&] { runtime::Dynamic(c.display).set("image2", c.written); }), c.error);
    EXPECT_EQ(c.display->children(), children);
    EXPECT_EQ(c.display->images, copies);
  }
}

}  // namespace
