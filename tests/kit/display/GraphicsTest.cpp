/*
 * Draws rectangles, circles, lines, bitmap fills and gradients into kit::Graphics, then checks the
 * pixels, bounds and counters that come back. Commands only record; raster() yields the
 * premultiplied ARGB words along with the origin and size they cover. Tests that look for
 * redrawing compare version() or rasterSerial() around a change, and the serial is read after
 * raster() has brought it up to date.
 */
#include "kit/display/Graphics.h"

#include <gtest/gtest.h>

#include "kit/display/BitmapData.h"
#include "kit/geom/Matrix.h"

namespace {

// Takes drawing coordinates and subtracts the raster's origin. The point must lie inside the
// raster, as nothing checks it: for the rectangle at (2, 3) sized 4 by 5, (5, 7) gives 4 * 4 + 3 =
// 19, the last of 20 words.
uint32_t at(const kit::GraphicsRaster& r, int x, int y) {
  return r.pixels[static_cast<size_t>(y - r.y) * r.width + (x - r.x)];
}

TEST(GraphicsTest, FilledRectangleRastersToExactlyItsPixels) {
  kit::Graphics g;
  g.beginFill(0x3366CC);
  g.drawRect(2, 3, 4, 5);
  g.endFill();
  const auto& r = g.raster();
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.y, 3);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 5);
  EXPECT_EQ(at(r, 2, 3), 0xFF3366CCu);
  EXPECT_EQ(at(r, 5, 7), 0xFF3366CCu);
}

TEST(GraphicsTest, HalfAlphaFillIsPremultiplied) {
  kit::Graphics g;
  g.beginFill(0xFFFFFF, 0.5);
  g.drawRect(0, 0, 2, 2);
  const uint32_t p = at(g.raster(), 0, 0);
  EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 1);
}

TEST(GraphicsTest, CircleCoversItsCentreAndNotItsCorners) {
  kit::Graphics g;
  g.beginFill(0xFF0000);
  g.drawCircle(10, 10, 10);
  const auto& r = g.raster();
  EXPECT_EQ(r.width, 20);
  EXPECT_EQ(at(r, 10, 10), 0xFFFF0000u);
  // The corner is about 14.1 from the centre, beyond the radius of 10.
  EXPECT_EQ(at(r, 0, 0) >> 24, 0u);
}

TEST(GraphicsTest, BoundsIncludeHalfTheLineWidth) {
  kit::Graphics g;
  g.lineStyle(4, 0x000000);
  g.moveTo(0, 0);
  g.lineTo(10, 0);
  const auto b = g.bounds();
  EXPECT_DOUBLE_EQ(b.x, -2);
  EXPECT_DOUBLE_EQ(b.y, -2);
  // The line runs from 0 to 10 and gains 2 at each end too, hence 14.
  EXPECT_DOUBLE_EQ(b.width, 14);
  EXPECT_DOUBLE_EQ(b.height, 4);
}

TEST(GraphicsTest, RasterIsRedrawnOnlyWhenTheCommandsChange) {
  kit::Graphics g;
  g.beginFill(0x00FF00);
  g.drawRect(0, 0, 1, 1);
  const auto before = g.version();
  const auto* pixels = g.raster().pixels.data();
  EXPECT_EQ(g.raster().pixels.data(), pixels);
  EXPECT_EQ(g.version(), before);
  g.clear();
  EXPECT_NE(g.version(), before);
  EXPECT_TRUE(g.raster().pixels.empty());
}

TEST(GraphicsTest, AbsurdSizesAreNotAllocated) {
  kit::Graphics g;
  g.beginFill(0);
  g.drawRect(0, 0, 1e9, 1e9);
  EXPECT_TRUE(g.raster().pixels.empty());
  kit::Graphics n;
  n.beginFill(0);
  // NaN compares false with every number, so a plain "too large" test would let it through.
  n.drawRect(0, 0, NAN, 5);
  EXPECT_TRUE(n.raster().pixels.empty());
}

TEST(GraphicsTest, ABitmapFillIsRasterisedAgainOnlyWhenItsPixelsOrTheCommandsChange) {
  auto image = std::make_shared<kit::BitmapData>(2, 1, true, 0xFFFF0000);
  image->setPixel32(1, 0, 0xFF0000FF);
  kit::Graphics g;
  // Scaled by 2 and not repeated: x 0..3 shows the image, x 4..5 nothing.
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  g.beginBitmapFill(image, &twice, false);
  g.drawRect(0, 0, 6, 2);
  g.endFill();
  EXPECT_EQ(at(g.raster(), 1, 1), 0xFFFF0000u);
  // Column 2 has its centre at 2.5, which the matrix maps back to 1.25, the blue pixel.
  EXPECT_EQ(at(g.raster(), 2, 0), 0xFF0000FFu);
  EXPECT_EQ(at(g.raster(), 5, 0), 0u);
  const uint64_t serial = g.rasterSerial();
  g.raster();
  EXPECT_EQ(g.rasterSerial(), serial);
  // Only the image changes here, no command of g.
  image->setPixel32(0, 0, 0xFF00FF00);
  EXPECT_EQ(at(g.raster(), 0, 0), 0xFF00FF00u);
  EXPECT_NE(g.rasterSerial(), serial);
}

TEST(GraphicsTest, ARepeatedBitmapFillTilesAndTheGradientRunsTopToBottom) {
  auto image = std::make_shared<kit::BitmapData>(2, 1, true, 0xFFFF0000);
  image->setPixel32(1, 0, 0xFF0000FF);
  kit::Graphics g;
  g.beginBitmapFill(image);
  g.drawRect(0, 0, 4, 1);
  g.beginVerticalGradientFill(0x000000, 1, 0xFFFFFF, 1, 10, 20);
  // Rows 5 to 24 overrun the gradient's 10 to 20 at both ends.
  g.drawRect(0, 5, 1, 20);
  g.endFill();
  const auto& r = g.raster();
  EXPECT_EQ(at(r, 2, 0), 0xFFFF0000u);
  EXPECT_EQ(at(r, 3, 0), 0xFF0000FFu);
  EXPECT_EQ(at(r, 0, 6), 0xFF000000u);   // above the gradient: its top colour
  EXPECT_EQ(at(r, 0, 24), 0xFFFFFFFFu);  // below: its bottom colour
  // Row 15 is sampled at its centre, 15.5: 55% of the way down.
  EXPECT_NEAR(int(at(r, 0, 15) & 0xFF), 140, 2);
}

}  // namespace
