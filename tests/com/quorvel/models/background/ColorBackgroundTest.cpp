/*
 * Draws solid and gradient backgrounds into a kit::Graphics and reads single pixels of its raster
 * back to check them. Each case makes a Graphics of its own, and where clearing matters it fills a
 * larger rectangle first, so that leftovers would show in the bounds. The last case goes through
 * callMethod and getClass instead of C++ calls, which checks the names and the argument conversion
 * as well.
 */
#include <gtest/gtest.h>

#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/background/GradientBackground.h"
#include "kit/display/Graphics.h"
#include "runtime/Class.h"
#include "runtime/Error.h"

namespace {

using quorvel::models::background::ColorBackground;
using quorvel::models::background::GradientBackground;

// The colour (RGB) and alpha of the raster at (x, y) of the drawing.
uint32_t pixelAt(kit::Graphics& g, int x, int y) {
  const auto& r = g.raster();
  // The raster starts at (r.x, r.y) in drawing coordinates, so the point is shifted by that origin
  // before it indexes the rows. A point outside reads as 0, which has alpha 0 and so cannot pass
  // for an opaque colour.
  const int px = x - r.x, py = y - r.y;
  if (px < 0 || py < 0 || px >= r.width || py >= r.height) return 0;
  return r.pixels[size_t(py) * size_t(r.width) + size_t(px)];
}

TEST(ColorBackgroundTest, WhiteIsStoredAsItsColourAndDrawnOverTheRectangle) {
  ColorBackground white(ColorBackground::WHITE);
  EXPECT_EQ(white.bgColor, 0xFFFFFF);
  EXPECT_EQ(white.sID, "0,Color Background");
  kit::Graphics g;
  white.draw(g, 50, 60, 40, 30);
  EXPECT_EQ(pixelAt(g, 0, 0), 0xFFFFFFFFu) << "x and y do not move it";
  EXPECT_EQ(pixelAt(g, 39, 29), 0xFFFFFFFFu);
  EXPECT_EQ(g.bounds().width, 40);
  EXPECT_EQ(g.bounds().height, 30);
}

TEST(ColorBackgroundTest, AColourReplacesWhatWasDrawnAndTransparentTouchesNothing) {
  kit::Graphics g;
  g.beginFill(0x00FF00);
  g.drawRect(0, 0, 100, 100);
  g.endFill();
  const auto before = g.version();
  ColorBackground(ColorBackground::TRANSPARENT).draw(g, 0, 0, 10, 10);
  EXPECT_EQ(g.version(), before) << "not even cleared";
  ColorBackground(0x336699).draw(g, 0, 0, 10, 10);
  EXPECT_EQ(pixelAt(g, 5, 5), 0xFF336699u);
  EXPECT_EQ(g.bounds().width, 10) << "the old drawing is cleared";
}

TEST(GradientBackgroundTest, BlackOverWhiteRunsFromTheTopEdgeToTheBottomEdge) {
  GradientBackground gradient(0x000000, 0xFFFFFF);
  EXPECT_EQ(gradient.sID, "0,Gradient Background");
  // The second position is far from the origin and must give the same pixels at the same places,
  // since only the size matters to the gradient.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {-300, 77}}) {
    kit::Graphics g;
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 500, 500);
    g.endFill();
    gradient.draw(g, x, y, 64, 256);
    // With 256 rows for 256 greys, row y should hold about grey y, so row 128 is near 128 and row
    // 255 near white.
    const uint32_t top = pixelAt(g, 10, 0), middle = pixelAt(g, 10, 128), bottom = pixelAt(g, 10, 255);
    EXPECT_EQ(top >> 24, 0xFFu) << "fully opaque";
    EXPECT_LE(top & 0xFF, 2u) << "black along the top";
    EXPECT_NEAR(double(middle & 0xFF), 128, 3) << "grey halfway";
    EXPECT_EQ((middle >> 8) & 0xFF, middle & 0xFF) << "grey, not tinted";
    EXPECT_GE(bottom & 0xFF, 253u) << "white along the bottom";
    EXPECT_EQ(g.bounds().height, 256) << "the earlier drawing is cleared";
  }
}

TEST(GradientBackgroundTest, TheInterfaceIsReachableByName) {
  auto g = std::make_shared<kit::Graphics>();
  auto color = std::make_shared<ColorBackground>(0x123456);
  color->callMethod("draw", std::vector<runtime::Dynamic>{runtime::Dynamic(g), 0, 0, 4, 4});
  EXPECT_EQ(pixelAt(*g, 1, 1), 0xFF123456u);
  EXPECT_EQ(color->getClass().name(), "com.quorvel.models.background.ColorBackground");
  EXPECT_EQ(color->getClass().getStatic("TRANSPARENT").toInt(), -2);
  EXPECT_THROW(color->callMethod("draw", std::vector<runtime::Dynamic>{runtime::Dynamic(), 0, 0, 4, 4}), runtime::Error)
      << "no graphics is an error, not a crash";
}

}  // namespace
