// Images reach the GPU whole however large they are: every row of an
// upload arrives premultiplied and in its place, and a cleared texture is
// clear to its last row, also when it reuses the storage of an image that
// was dropped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/PixelDifference.h"

// Named: the test files of a batch share one compilation unit.
namespace texture_upload {

// Wider and taller than the driver is handed at once: many rows, not a
// whole number of any power of two.
constexpr int WIDTH = 300, HEIGHT = 437;

// A pixel of its own for each place; every seventh row half transparent.
uint32_t pattern(int x, int y) {
  const uint32_t alpha = y % 7 == 3 ? 0x80 : 0xFF;
  return alpha << 24 | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
}

// What `argb` drawn over opaque black shows.
uint32_t overBlack(uint32_t argb) {
  const uint32_t a = argb >> 24;
  uint32_t out = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) out |= (((argb >> shift) & 0xFF) * a + 127) / 255 << shift;
  return out;
}

class TextureUploadGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(64, 64); }
  kit::BitmapDataPtr render(const kit::BitmapDataPtr& image, uint32_t background) {
    kit::Sprite root;
    root.addChild(std::make_shared<kit::Bitmap>(image));
    return window->renderer().renderToImage(root, WIDTH, HEIGHT, background);
  }
  kit::WindowPtr window;
};

TEST_F(TextureUploadGLTest, EveryRowOfALargeImageArrivesPremultipliedInItsPlace) {
  auto image = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, 0);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) image->setPixel32(x, y, pattern(x, y));
  const auto shown = render(image, 0xFF000000);
  int wrong = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const uint32_t got = shown->getPixel32(x, y), expected = overBlack(pattern(x, y));
      if (testing_support::channelDifference(got, expected) > 1 && ++wrong <= 3)
        ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << got;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(TextureUploadGLTest, AClearedGPUImageIsClearToItsLastRowAlsoOnADroppedImagesStorage) {
  // An opaque image of the same size drawn and dropped: its texture is
  // kept for reuse, with its pixels.
  {
    auto opaque = std::make_shared<kit::BitmapData>(WIDTH, WIDTH, false, 0xFF00FF00);
    render(opaque, 0xFF000000);
  }
  auto cleared = kit::BitmapData::createGPUTexture(WIDTH);
  const auto shown = render(cleared, 0xFFFF0000);
  for (int y : {0, WIDTH / 2, WIDTH - 1})
    for (int x : {0, WIDTH - 1}) EXPECT_EQ(shown->getPixel32(x, y), 0xFFFF0000u) << x << ", " << y;
}

}  // namespace texture_upload
