// Fills drawn as GL geometry against the same Graphics rasterised by cairo
// and composited on the CPU: edges inside pixels, rectangles side by side in
// one fill, circles over each other, image fills through a matrix, tiled or
// not, a scaled shape, a grid of cells at half pixels; and what needs the
// raster (overlapping pieces of one fill, partly transparent fills over
// each other) still looks as the raster does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/PixelDifference.h"

// Named: the test files of a batch share one compilation unit.
namespace fills_gl {

// Wide enough that interpolated pixel centres are not exact: a pixel whose
// edge is a cell's must still take that cell.
constexpr int WIDTH = 320, HEIGHT = 160;
constexpr uint32_t BACKGROUND = 0xFF203040;

kit::BitmapDataPtr checker() {
  auto image = std::make_shared<kit::BitmapData>(10, 6, true, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      image->setPixel32(x, y, (x + y) % 2 ? 0xFFF0E010u : 0xFF1030C0u | uint32_t(x * 20) << 16);
  return image;
}

// Every pixel another colour: a cell that takes the wrong pixel shows.
kit::BitmapDataPtr pattern(int side) {
  auto image = std::make_shared<kit::BitmapData>(side, side, true, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      image->setPixel32(x, y, 0xFF000000u | uint32_t(x * 37 % 256) << 16 | uint32_t(y * 59 % 256) << 8 | (x * y) % 256);
  return image;
}

// How many pixels of the two images differ by more than `step` in a
// channel, and by how much at most.
struct Difference {
  int most = 0, beyondStep = 0;
};
Difference difference(const kit::BitmapData& a, const kit::BitmapData& b, int step) {
  Difference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const int most = testing_support::channelDifference(a.getPixel32(x, y), b.getPixel32(x, y));
      d.most = std::max(d.most, most);
      if (most > step) ++d.beyondStep;
    }
  return d;
}

class FillsGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(WIDTH, HEIGHT); }
  kit::BitmapDataPtr onScreen(kit::DisplayObject& root) {
    return window->renderer().renderToImage(root, WIDTH, HEIGHT, BACKGROUND);
  }
  static kit::BitmapDataPtr onCPU(kit::DisplayObject& root) {
    auto image = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, false, BACKGROUND);
    image->draw(root);
    return image;
  }
  kit::WindowPtr window;
};

TEST_F(FillsGLTest, GeometryCoversEachPixelAsTheRasterDoes) {
  struct Case {
    const char* name;
    std::function<void(kit::Shape&)> draw;
    // What the raster is compared from when it is not the same shape: the
    // raster of a scaled shape is resampled, the geometry is drawn at the
    // screen's pixels.
    std::function<void(kit::Shape&)> reference = nullptr;
  };
  const Case cases[] = {
      {"rectangles inside pixels, side by side in one fill",
       [](kit::Shape& s) {
         auto& g = *s.graphics;
         g.beginFill(0xF04020);
         for (int i = 0; i < 6; ++i) g.drawRect(3.4 + i * 12.6, 5.25, 12.6, 30.5);
         g.drawRect(10.5, 50.5, 0.4, 20);  // thinner than a pixel
         g.endFill();
       }},
      {"circles over each other",
       [](kit::Shape& s) {
         auto& g = *s.graphics;
         g.beginFill(0x30C050);
         g.drawCircle(40.5, 40.25, 30);
         g.endFill();
         g.beginFill(0xFFFFFF, 0.5);
         g.drawCircle(60, 55, 22.7);
         g.endFill();
         g.beginFill(0xFF0000);
         g.drawCircle(20, 80, 0.4);  // smaller than a pixel
         g.endFill();
       }},
      {"an image through a matrix, tiled and not",
       [](kit::Shape& s) {
         auto& g = *s.graphics;
         const kit::Matrix twice(2, 0, 0, 2, 5, 3);
         g.beginBitmapFill(checker(), &twice, false);
         g.drawRect(0, 0, 50, 40);  // more than the image covers
         g.endFill();
         g.beginBitmapFill(checker());
         g.drawCircle(60, 65, 25);
         g.endFill();
       }},
      {"a scaled shape at a fractional place",
       [](kit::Shape& s) {
         auto& g = *s.graphics;
         g.beginFill(0x8040C0);
         g.drawRect(2, 2, 20, 15);
         g.endFill();
         g.beginFill(0xC0C040);
         g.drawCircle(30, 30, 12);
         g.endFill();
         s.scaleX = s.scaleY = 1.5;
         s.x = 3.3;
         s.y = 1.7;
       },
       [](kit::Shape& s) {
         auto& g = *s.graphics;
         g.beginFill(0x8040C0);
         g.drawRect(3.3 + 3, 1.7 + 3, 30, 22.5);
         g.endFill();
         g.beginFill(0xC0C040);
         g.drawCircle(3.3 + 45, 1.7 + 45, 18);
         g.endFill();
       }},
      {"cells at half pixels", [](kit::Shape& s) { s.graphics->drawCells(pattern(100), -0.5, 1.5, 3, 33, 31, 1, 2); }},
      {"cells on whole pixels over the screen, sampled from an image drawn on the GPU",
       [](kit::Shape& s) {
         auto image = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT);
         kit::Bitmap source(pattern(WIDTH));
         ASSERT_TRUE(kit::Renderer::forImages()->drawIntoImage(*image, source, kit::Matrix()));
         s.graphics->drawCells(image, 0, 0, 2, WIDTH / 2, HEIGHT / 2, 1, 1);
       }},
      {"a fill whose pieces overlap (even-odd leaves the overlap empty)",
       [](kit::Shape& s) {
         auto& g = *s.graphics;
         g.beginFill(0x40A0F0);
         g.drawRect(10, 10, 50, 50);
         g.drawRect(30, 30, 50, 50);
         g.endFill();
       }},
      {"half-transparent fills over each other",
       [](kit::Shape& s) {
         auto& g = *s.graphics;
         g.beginFill(0xF0F040);
         g.drawRect(10, 10, 50, 50);
         g.endFill();
         g.beginFill(0x4040F0);
         g.drawCircle(55, 55, 30);
         g.endFill();
         s.alpha = 0.5;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Sprite root, referenceRoot;
    auto shape = std::make_shared<kit::Shape>();
    c.draw(*shape);
    root.addChild(shape);
    auto reference = std::make_shared<kit::Shape>();
    (c.reference ? c.reference : c.draw)(*reference);
    referenceRoot.addChild(reference);
    const auto gpu = onScreen(root), cpu = onCPU(referenceRoot);
    // cairo's anti-aliasing of curves (flattened, sampled) is off the exact
    // coverage by up to a sixteenth of the contrast at an edge; a wrong
    // colour, a seam or a shifted piece differs by far more, on far more
    // pixels.
    const Difference d = difference(*gpu, *cpu, 3);
    EXPECT_LE(d.most, 24);
    EXPECT_LE(d.beyondStep, 80);
  }
}

TEST_F(FillsGLTest, AnOverlapInOneFillStaysEmptyOnScreen) {
  kit::Sprite root;
  auto shape = std::make_shared<kit::Shape>();
  shape->graphics->beginFill(0xFFFFFF);
  shape->graphics->drawRect(10, 10, 40, 40);
  shape->graphics->drawRect(30, 30, 40, 40);
  shape->graphics->endFill();
  root.addChild(shape);
  const auto shown = onScreen(root);
  EXPECT_EQ(shown->getPixel32(20, 20), 0xFFFFFFFFu);
  EXPECT_EQ(shown->getPixel32(40, 40), BACKGROUND);
  EXPECT_EQ(shown->getPixel32(60, 60), 0xFFFFFFFFu);
}

// Images drawn before an opaque fill are left out where its insides hide
// them (those drawn after it are not); what shows must be what drawing
// them whole shows. The same scene
// with the fill under a scroll rectangle over the whole screen (which
// draws the same but is never taken to hide anything) is the reference.
TEST_F(FillsGLTest, ImagesBeneathOpaqueFillsShowAsWhenDrawnWhole) {
  struct Case {
    const char* name;
    std::function<void(kit::Graphics&)> draw;
  };
  const Case cases[] = {
      {"circles over each other",
       [](kit::Graphics& g) {
         for (int i = 0; i < 12; ++i) {
           g.beginFill(0x802060);
           g.drawCircle(13.5 + i * 27, 40 + (i % 3) * 37.25, 21 + (i % 4) * 9);
           g.endFill();
         }
       }},
      {"blinds with edges inside pixels",
       [](kit::Graphics& g) {
         g.beginFill(0x000000);
         for (int i = 0; i < 9; ++i) g.drawRect(i * 35.6 + 3.3, 0, 17.4, HEIGHT);
         g.endFill();
       }},
      {"a rectangle and an opaque image",
       [](kit::Graphics& g) {
         g.beginFill(0x10E0A0);
         g.drawRect(40.5, 20.25, 170, 97);
         g.endFill();
         g.beginBitmapFill(pattern(64));
         g.drawCircle(250, 90, 60);
         g.endFill();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto scene = [&](bool clipped) {
      auto root = std::make_shared<kit::Sprite>();
      root->addChild(std::make_shared<kit::Bitmap>(pattern(WIDTH)));
      // On whole pixels, off them, scaled, and partly off the screen.
      const double places[][3] = {{30, 17, 1}, {101.5, 60, 1}, {150, 33, 2}, {-20, 120, 1}, {290, -9, 1}};
      for (const auto& place : places) {
        auto actor = std::make_shared<kit::Bitmap>(pattern(40));
        actor->x = place[0];
        actor->y = place[1];
        actor->scaleX = actor->scaleY = place[2];
        root->addChild(actor);
      }
      auto shape = std::make_shared<kit::Shape>();
      c.draw(*shape->graphics);
      auto layer = std::make_shared<kit::Sprite>();
      if (clipped) layer->scrollRect = std::make_shared<kit::Rectangle>(0, 0, WIDTH, HEIGHT);
      layer->addChild(shape);
      // Drawn after the fill: nothing of it is hidden.
      auto over = std::make_shared<kit::Bitmap>(pattern(48));
      over->x = 120;
      over->y = 50;
      layer->addChild(over);
      root->addChild(layer);
      return root;
    };
    const auto shown = onScreen(*scene(false));
    const auto whole = onScreen(*scene(true));
    const Difference d = difference(*shown, *whole, 0);
    EXPECT_EQ(d.beyondStep, 0) << "up to " << d.most;
  }
}

}  // namespace fills_gl
