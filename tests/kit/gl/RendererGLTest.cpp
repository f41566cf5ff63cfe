/*
 * Draws small display trees through the GL renderer of a hidden window and compares single pixels
 * of the resulting 40 by 30 image. A test builds its tree under a local Sprite and hands it to
 * render(), which uses the window that SetUp made. Colours are read back as 0xAARRGGBB. gtest
 * makes a new fixture for each test, so no tree or window member carries over.
 */
#include "kit/gl/Renderer.h"

#include <gtest/gtest.h>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "support/HiddenWindow.h"

namespace {

// A hidden window gives the GL context (offscreen under the tests' SDL driver).
class RendererGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(64, 64); }
  kit::BitmapDataPtr render(kit::DisplayObject& root, uint32_t background = 0xFF000000) {
    return window->renderer().renderToImage(root, 40, 30, background);
  }
  kit::WindowPtr window;
};

TEST_F(RendererGLTest, FilledShapeCoversExactlyItsRectangle) {
  kit::Sprite root;
  auto shape = std::make_shared<kit::Shape>();
  shape->graphics->beginFill(0xFF8000);
  shape->graphics->drawRect(0, 0, 10, 8);
  shape->x = 5;
  shape->y = 4;
  root.addChild(shape);
  auto image = render(root);
  // The rectangle covers x 5 to 14 and y 4 to 11, so 5 + 10 = 15 and 4 + 8 = 12 are already
  // background.
  EXPECT_EQ(image->getPixel32(5, 4), 0xFFFF8000u);
  EXPECT_EQ(image->getPixel32(14, 11), 0xFFFF8000u);
  EXPECT_EQ(image->getPixel32(4, 4), 0xFF000000u);
  EXPECT_EQ(image->getPixel32(15, 4), 0xFF000000u);
  EXPECT_EQ(image->getPixel32(5, 12), 0xFF000000u);
}

TEST_F(RendererGLTest, BitmapShowsItsPixelsAtItsPositionAndScale) {
  auto data = std::make_shared<kit::BitmapData>(2, 2, true, 0);
  data->setPixel32(0, 0, 0xFFFF0000);
  data->setPixel32(1, 0, 0xFF00FF00);
  data->setPixel32(0, 1, 0xFF0000FF);
  data->setPixel32(1, 1, 0x00000000);  // transparent: the background shows
  kit::Sprite root;
  auto bitmap = std::make_shared<kit::Bitmap>(data);
  bitmap->x = 20;
  bitmap->y = 10;
  bitmap->scaleX = bitmap->scaleY = 4;
  root.addChild(bitmap);
  auto image = render(root, 0xFF202020);
  EXPECT_EQ(image->getPixel32(20, 10), 0xFFFF0000u);
  // At scale 4 a texel fills 4 by 4 pixels: (27 - 20) / 4 is column 1 and (13 - 10) / 4 is row 0,
  // the green texel.
  EXPECT_EQ(image->getPixel32(27, 13), 0xFF00FF00u);
  EXPECT_EQ(image->getPixel32(21, 17), 0xFF0000FFu);
  EXPECT_EQ(image->getPixel32(26, 16), 0xFF202020u);
  EXPECT_EQ(image->getPixel32(19, 10), 0xFF202020u);
}

TEST_F(RendererGLTest, AlphaAndVisibilityCombineDownTheTree) {
  kit::Sprite root;
  auto half = std::make_shared<kit::Sprite>();
  half->alpha = 0.5;
  auto white = std::make_shared<kit::Shape>();
  white->graphics->beginFill(0xFFFFFF);
  white->graphics->drawRect(0, 0, 10, 10);
  half->addChild(white);
  auto hidden = std::make_shared<kit::Shape>();
  hidden->graphics->beginFill(0xFF0000);
  hidden->graphics->drawRect(20, 0, 10, 10);
  hidden->visible = false;
  root.addChild(half);
  root.addChild(hidden);
  auto image = render(root);
  const uint32_t p = image->getPixel32(5, 5);
  // Half of 255 is 127.5, so the tolerance accepts rounding either way.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
  EXPECT_EQ(image->getPixel32(25, 5), 0xFF000000u);
}

TEST_F(RendererGLTest, ChangedPixelsAreUploadedAgain) {
  auto data = std::make_shared<kit::BitmapData>(1, 1, false, 0xFF0000FF);
  kit::Sprite root;
  root.addChild(std::make_shared<kit::Bitmap>(data));
  EXPECT_EQ(render(root)->getPixel32(0, 0), 0xFF0000FFu);
  // The first render has already drawn this data, so a texture kept from it would still show blue.
  data->setPixel32(0, 0, 0xFF00FF00);
  EXPECT_EQ(render(root)->getPixel32(0, 0), 0xFF00FF00u);
}

}  // namespace
