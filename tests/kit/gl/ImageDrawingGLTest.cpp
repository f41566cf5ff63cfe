// Drawing into images on the GPU: the same pixels as the CPU's draw, read
// back only when the CPU asks, and painted over what the image held however
// it got there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/geom/ColorTransform.h"
#include "kit/gl/ImageDrawing.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"

// Named: the test files of a batch share one compilation unit.
namespace image_drawing {

constexpr int SIDE = 48;

// Colour ramps with a transparent corner.
kit::BitmapDataPtr ramp(int width, int height) {
  auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->setPixel32(x, y, x + y < 4 ? 0 : 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 5) << 8 | 0x60);
  return image;
}

// The most any channel of two images differs by, and where.
struct Difference {
  int most = 0, x = 0, y = 0;
};
Difference difference(const kit::BitmapData& a, const kit::BitmapData& b) {
  Difference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift = 0; shift < 32; shift += 8) {
        const int delta =
            std::abs(int((a.getPixel32(x, y) >> shift) & 0xFF) - int((b.getPixel32(x, y) >> shift) & 0xFF));
        if (delta > d.most) d = {delta, x, y};
      }
  return d;
}

class ImageDrawingGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(64, 64); }
  kit::WindowPtr window;
};

TEST_F(ImageDrawingGLTest, TheGPUDrawsWhatTheCPUDrawsOverWhatTheImageHeld) {
  // A scene of a half-transparent bitmap, a tinted and faded bitmap, and a
  // shape, drawn through a matrix over a background of its own.
  kit::Sprite scene;
  auto photo = std::make_shared<kit::Bitmap>(ramp(30, 20));
  photo->x = 4;
  photo->y = 6;
  photo->alpha = 0.6;
  auto tinted = std::make_shared<kit::Bitmap>(ramp(16, 16));
  tinted->x = 20;
  tinted->y = 24;
  tinted->colorTransform.redMultiplier = 0.5;
  auto shape = std::make_shared<kit::Shape>();
  shape->graphics->beginFill(0x20C0F0, 0.8);
  shape->graphics->drawRect(2, 30, 20, 10);
  shape->graphics->endFill();
  scene.addChild(photo);
  scene.addChild(tinted);
  scene.addChild(shape);
  scene.x = 100;  // the root's own place is not used
  const kit::Matrix matrix(1, 0, 0, 1, 3, 2);

  auto onCPU = std::make_shared<kit::BitmapData>(SIDE, SIDE, true, 0xFF302010);
  onCPU->setPixel32(10, 10, 0x80FF0000);
  auto onGPU = onCPU->clone();
  onCPU->draw(scene, &matrix);
  ASSERT_TRUE(window->renderer().drawIntoImage(*onGPU, scene, matrix));
  EXPECT_TRUE(onGPU->newerOnGPU());
  const Difference d = difference(*onCPU, *onGPU);
  EXPECT_LE(d.most, 2) << "at " << d.x << ", " << d.y;
  EXPECT_FALSE(onGPU->newerOnGPU()) << "read back once";

  // A write on the CPU after the read-back is what the next draw paints over.
  onCPU->setPixel32(40, 40, 0xFF00FF00);
  onGPU->setPixel32(40, 40, 0xFF00FF00);
  auto dot = ramp(8, 8);
  const kit::Matrix corner(1, 0, 0, 1, 36, 36);
  kit::ColorTransform faded;
  faded.alphaMultiplier = 0.5;
  onCPU->draw(*dot, &corner, &faded);
  ASSERT_TRUE(window->renderer().drawIntoImage(*onGPU, *dot, corner, kit::ColorAffine::from(faded), false));
  EXPECT_LE(difference(*onCPU, *onGPU).most, 2);
  EXPECT_EQ(onGPU->getPixel32(40, 40), onCPU->getPixel32(40, 40));

  // An opaque image shifted by parts of a pixel (copied texel for texel on
  // the GPU) lands on the pixels the CPU puts it on.
  auto opaque = std::make_shared<kit::BitmapData>(20, 12, false, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) opaque->setPixel32(x, y, 0xFF000000u | uint32_t(x * 12) << 16 | uint32_t(y * 20) << 8);
  for (const kit::Matrix& shift : {kit::Matrix(1, 0, 0, 1, 3.6, -2.2), kit::Matrix(1, 0, 0, 1, 40.4, 39.5)}) {
    auto cpu = std::make_shared<kit::BitmapData>(SIDE, SIDE, true, 0xFF302010), gpu = cpu->clone();
    cpu->draw(*opaque, &shift);
    kit::drawIntoImage(*gpu, *opaque, &shift);
    EXPECT_EQ(difference(*cpu, *gpu).most, 0) << shift.tx << ", " << shift.ty;
  }
  // One larger than the image, copied over all of it, over all but its last
  // column or row, and wholly beside it: what it does not land on keeps
  // what the image held, its fill or pixels drawn before.
  auto large = std::make_shared<kit::BitmapData>(SIDE + 12, SIDE + 4, false, 0);
  for (int y = 0; y < large->height(); ++y)
    for (int x = 0; x < large->width(); ++x)
      large->setPixel32(x, y, 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4));
  const kit::Matrix shifts[] = {kit::Matrix(1, 0, 0, 1, -5.4, -3), kit::Matrix(1, 0, 0, 1, -12.6, 0),
                                kit::Matrix(1, 0, 0, 1, 0, -4.25), kit::Matrix(1, 0, 0, 1, 100, 0),
                                kit::Matrix(1, 0, 0, 1, 0, -70),   kit::Matrix(1, 0, 0, 1, -12, -4)};
  for (const bool drawnBefore : {false, true})
    for (const kit::Matrix& shift : shifts) {
      auto cpu = std::make_shared<kit::BitmapData>(SIDE, SIDE, true, 0xFF302010), gpu = cpu->clone();
      if (drawnBefore) {
        const kit::Matrix place(1, 0, 0, 1, 30, 30);
        cpu->draw(*opaque, &place);
        kit::drawIntoImage(*gpu, *opaque, &place);
      }
      cpu->draw(*large, &shift);
      kit::drawIntoImage(*gpu, *large, &shift);
      EXPECT_EQ(difference(*cpu, *gpu).most, 0)
          << shift.tx << ", " << shift.ty << (drawnBefore ? ", drawn before" : "");
    }
}

// A fresh image's fill is what shows wherever the draw leaves it uncovered,
// also when its texture's storage last held another image's pixels.
TEST_F(ImageDrawingGLTest, AFreshImageShowsItsFillWhereADrawLeavesItUncovered) {
  for (const int coverWidth : {SIDE, SIDE - 1}) {
    SCOPED_TRACE(coverWidth);
    {
      // Drawn on the GPU and dropped: its storage waits for the next image
      // of its size.
      auto earlier = std::make_shared<kit::BitmapData>(SIDE, SIDE, false, 0xFF00FF00);
      kit::Shape dot;
      dot.graphics->beginFill(0x0000FF);
      dot.graphics->drawRect(0, 0, 4, 4);
      dot.graphics->endFill();
      ASSERT_TRUE(window->renderer().drawIntoImage(*earlier, dot, kit::Matrix()));
    }
    kit::Sprite scene;
    auto cover = std::make_shared<kit::BitmapData>(coverWidth, SIDE, false, 0);
    for (int y = 0; y < SIDE; ++y)
      for (int x = 0; x < coverWidth; ++x)
        cover->setPixel32(x, y, 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 5));
    scene.addChild(std::make_shared<kit::Bitmap>(cover));
    auto onCPU = std::make_shared<kit::BitmapData>(SIDE, SIDE, true, 0xFFFF0000);
    auto onGPU = std::make_shared<kit::BitmapData>(SIDE, SIDE, true, 0xFFFF0000);
    onCPU->draw(scene);
    ASSERT_TRUE(window->renderer().drawIntoImage(*onGPU, scene, kit::Matrix()));
    const Difference d = difference(*onCPU, *onGPU);
    EXPECT_EQ(d.most, 0) << "at " << d.x << ", " << d.y;
  }
}

TEST_F(ImageDrawingGLTest, ImagesDrawnOnTheGPUAreDrawnFromTheirTexturesAndReadBackWhenAsked) {
  auto image = std::make_shared<kit::BitmapData>(SIDE, SIDE, false, 0xFF000000);
  auto square = std::make_shared<kit::Shape>();
  square->graphics->beginFill(0x00FF00);
  square->graphics->drawRect(8, 8, 16, 16);
  kit::drawIntoImage(*image, *square);
  ASSERT_TRUE(image->newerOnGPU());
  // The screen shows the texture; nothing is read back for it.
  kit::Sprite root;
  root.addChild(std::make_shared<kit::Bitmap>(image));
  auto shown = window->renderer().renderToImage(root, SIDE, SIDE, 0xFF0000FF);
  EXPECT_TRUE(image->newerOnGPU());
  EXPECT_EQ(shown->getPixel32(10, 10), 0xFF00FF00u);
  EXPECT_EQ(shown->getPixel32(30, 30), 0xFF000000u);
  // A CPU read takes the pixels up: an opaque image stays opaque.
  EXPECT_EQ(image->getPixel32(8, 23), 0xFF00FF00u);
  EXPECT_EQ(image->getPixel32(24, 8), 0xFF000000u);
  EXPECT_FALSE(image->newerOnGPU());

  // Into itself: drawn from what it held before, on the CPU.
  const kit::Matrix right(1, 0, 0, 1, 20, 0);
  kit::drawIntoImage(*image, *image, &right);
  EXPECT_EQ(image->getPixel32(30, 10), 0xFF00FF00u);
  EXPECT_EQ(image->getPixel32(10, 10), 0xFF00FF00u);

  // A dropped CPU copy keeps what the GPU drew.
  kit::drawIntoImage(*image, *square, &right);
  image->disposeSoftwareBuffer();
  shown = window->renderer().renderToImage(root, SIDE, SIDE, 0xFF0000FF);
  EXPECT_EQ(shown->getPixel32(30, 10), 0xFF00FF00u);
}

TEST_F(ImageDrawingGLTest, DrawingIntoAnImageLeavesTheRenderAndItsFramebufferAsTheyWere) {
  auto image = std::make_shared<kit::BitmapData>(16, 16, true, 0);
  kit::Shape shape;
  shape.graphics->beginFill(0xFF0000);
  shape.graphics->drawRect(0, 0, 4, 4);
  auto& renderer = window->renderer();
  kit::Sprite root;
  renderer.render(root, 64, 64, 0xFF000000);
  ASSERT_TRUE(renderer.drawIntoImage(*image, shape, kit::Matrix()));
  EXPECT_EQ(renderer.width(), 64);
  EXPECT_EQ(renderer.height(), 64);
  // The next render still draws into the window, at its size.
  auto bitmap = std::make_shared<kit::Bitmap>(image);
  bitmap->x = 30;
  root.addChild(bitmap);
  auto shown = renderer.renderToImage(root, 64, 64, 0xFF000000);
  EXPECT_EQ(shown->getPixel32(31, 1), 0xFFFF0000u);
  EXPECT_EQ(shown->getPixel32(29, 1), 0xFF000000u);
  EXPECT_EQ(image->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(image->getPixel32(8, 8), 0u);
}

}  // namespace image_drawing
