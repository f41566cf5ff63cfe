// What lets a frame fill its pixels about once keeps its picture: an opaque
// image is drawn without blending and a smoothed one laid one texel on each
// pixel without filtering, and a frame whose cover hides the whole screen
// is not cleared first, so no pixel of the frame before it may show.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/PixelDifference.h"

// Named: the test files of a batch share one compilation unit.
namespace fill_once_gl {

constexpr int WIDTH = 96, HEIGHT = 64;

// Every pixel another colour, so that a texel taken from a neighbour shows.
kit::BitmapDataPtr pattern(int width, int height, bool transparent = true) {
  auto image = std::make_shared<kit::BitmapData>(width, height, transparent, 0xFF000000u);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->setPixel32(x, y,
                        0xFF000000u | uint32_t(x * 53 % 256) << 16 | uint32_t(y * 71 % 256) << 8 | (x * y * 7) % 256);
  return image;
}

kit::ShapePtr rectangle(uint32_t rgb, double alpha, double x, double y, double w, double h) {
  auto shape = std::make_shared<kit::Shape>();
  shape->graphics->beginFill(rgb, alpha);
  shape->graphics->drawRect(x, y, w, h);
  shape->graphics->endFill();
  return shape;
}

using testing_support::channelDifference;

class FillOnceGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(WIDTH, HEIGHT); }
  // `root` drawn into the window's own framebuffer, and what it holds then.
  std::vector<uint32_t> shownAfter(kit::DisplayObject& before, kit::DisplayObject& root) {
    window->renderer().render(before, WIDTH, HEIGHT, 0xFF000000u);
    window->renderer().render(root, WIDTH, HEIGHT, 0xFF102030u);
    std::vector<uint32_t> rgba(WIDTH * HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  kit::WindowPtr window;
};

TEST_F(FillOnceGLTest, ASmoothedImageShowsItsTexelsOnWholePixelsAndIsFilteredOffThem) {
  const auto image = pattern(24, 16);
  struct Case {
    const char* name;
    double x, y, scale;
    bool exact;  // each pixel its texel
  };
  const Case cases[] = {
      {"on whole pixels", 10, 5, 1, true},
      {"half a pixel across", 10.5, 5, 1, false},
      {"a quarter of a pixel down", 10, 5.25, 1, false},
      {"scaled", 10, 5, 1.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Sprite root;
    auto bitmap = std::make_shared<kit::Bitmap>(image, true);
    bitmap->x = c.x;
    bitmap->y = c.y;
    bitmap->scaleX = bitmap->scaleY = c.scale;
    root.addChild(bitmap);
    const auto shown = window->renderer().renderToImage(root, WIDTH, HEIGHT, 0xFF000000u);
    // Where the pixel's centre falls in the image, and the texel nearest to it.
    int exactPixels = 0, pixels = 0;
    for (int y = 8; y < 18; ++y)
      for (int x = 12; x < 30; ++x) {
        const double u = (x + 0.5 - c.x) / c.scale, v = (y + 0.5 - c.y) / c.scale;
        const uint32_t nearest = image->getPixel32(int(u), int(v));
        ++pixels;
        if (channelDifference(shown->getPixel32(x, y), nearest) == 0) ++exactPixels;
      }
    if (c.exact)
      EXPECT_EQ(exactPixels, pixels);
    else
      EXPECT_LT(exactPixels, pixels / 2) << "neighbouring texels are blended";
  }
}

TEST_F(FillOnceGLTest, AFrameUnderACoverShowsNothingOfTheFrameBefore) {
  struct Case {
    const char* name;
    std::function<void(kit::Sprite&)> build;
    // A pixel the tree leaves to the background colour, if any.
    int openX = -1, openY = -1;
  };
  // Half of the rectangle's white over the image's texel (20, 21).
  const uint32_t underRectangle = pattern(WIDTH + 2, HEIGHT + 2)->getPixel32(20, 21);
  auto halfWhiteOver = [](uint32_t texel, int shift) { return (0xF0 + int((texel >> shift) & 0xFF)) / 2.0; };
  const Case cases[] = {
      {"an opaque image past the edges at a fraction of a pixel",
       [](kit::Sprite& root) {
         auto bitmap = std::make_shared<kit::Bitmap>(pattern(WIDTH + 2, HEIGHT + 2));
         bitmap->x = -0.4;
         bitmap->y = -0.7;
         root.addChild(bitmap);
         root.addChild(rectangle(0xF0F0F0, 0.5, 10.5, 10.25, 30, 20));
       }},
      {"an image without alpha, scaled and smoothed",
       [](kit::Sprite& root) {
         auto bitmap = std::make_shared<kit::Bitmap>(pattern(WIDTH / 2, HEIGHT / 2, false), true);
         bitmap->scaleX = bitmap->scaleY = 2;
         root.addChild(bitmap);
       }},
      {"an opaque image partly hidden by an opaque circle over it",
       [](kit::Sprite& root) {
         root.addChild(std::make_shared<kit::Bitmap>(pattern(WIDTH, HEIGHT)));
         auto circle = std::make_shared<kit::Shape>();
         circle->graphics->beginFill(0x40C040);
         circle->graphics->drawCircle(40.3, 30.6, 22);
         circle->graphics->endFill();
         root.addChild(circle);
       }},
      {"an opaque image one column short of the screen",
       [](kit::Sprite& root) { root.addChild(std::make_shared<kit::Bitmap>(pattern(WIDTH - 1, HEIGHT))); }, WIDTH - 1,
       10},
  };
  kit::Sprite white, black;
  white.addChild(rectangle(0xFFFFFF, 1, 0, 0, WIDTH, HEIGHT));
  black.addChild(rectangle(0x000000, 1, 0, 0, WIDTH, HEIGHT));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Sprite root;
    c.build(root);
    const auto afterWhite = shownAfter(white, root), afterBlack = shownAfter(black, root);
    int differing = 0;
    for (size_t i = 0; i < afterWhite.size(); ++i) differing += afterWhite[i] != afterBlack[i];
    EXPECT_EQ(differing, 0);
    if (&c == &cases[0]) {
      const uint32_t blended = afterBlack[static_cast<size_t>(HEIGHT - 1 - 20) * WIDTH + 20];
      EXPECT_NEAR(blended & 0xFF, halfWhiteOver(underRectangle, 16), 1.5);
      EXPECT_NEAR((blended >> 8) & 0xFF, halfWhiteOver(underRectangle, 8), 1.5);
      EXPECT_NEAR((blended >> 16) & 0xFF, halfWhiteOver(underRectangle, 0), 1.5);
    }
    if (c.openX >= 0) {
      // Framebuffer rows run bottom-up; the background is 0x102030 (RGBA bytes in memory).
      const uint32_t open = afterBlack[static_cast<size_t>(HEIGHT - 1 - c.openY) * WIDTH + c.openX];
      EXPECT_EQ(open & 0xFFFFFFu, 0x302010u);
    }
  }
}

}  // namespace fill_once_gl
