// Many sprites are drawn in few batches: sprites of one image drawn one
// after the other share a batch whatever sampling each takes, yet each is
// sampled as it needs; and batches larger than any before them (more
// vertices, or larger ones) are drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/geom/ColorTransform.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/PixelDifference.h"

// Named: the test files of a batch share one compilation unit.
namespace sprite_batch_gl {

// Every texel another colour, so that a texel taken from a neighbour shows.
kit::BitmapDataPtr pattern(int width, int height) {
  auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->setPixel32(x, y,
                        0xFF000000u | uint32_t(x * 53 % 256) << 16 | uint32_t(y * 71 % 256) << 8 | (x * y * 7) % 256);
  return image;
}

using testing_support::channelDifference;

class SpriteBatchGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(WIDTH, HEIGHT); }
  static constexpr int WIDTH = 260, HEIGHT = 140;
  kit::WindowPtr window;
};

TEST_F(SpriteBatchGLTest, SpritesOfOneImageInARowAreEachSampledAsTheyNeed) {
  const auto image = pattern(16, 12);
  // A sprite's placement and how its pixels must come out: each its
  // nearest texel exactly, or blended from neighbouring texels.
  struct Placement {
    double x, y, scale;
    bool smoothing;
    bool filtered;
  };
  const Placement onPixels{10, 8, 1, true, false}, offPixels{60.5, 8.25, 1, true, true},
      scaledSharp{110, 8, 2, false, false}, scaledSmooth{160, 8, 2, true, true};
  struct Case {
    const char* name;
    Placement first, second;
  };
  const Case cases[] = {
      {"whole pixels, then a fraction off them", onPixels, offPixels},
      {"a fraction off whole pixels, then on them", offPixels, onPixels},
      {"whole pixels, then scaled without smoothing", onPixels, scaledSharp},
      {"scaled without smoothing, then smoothed", scaledSharp, scaledSmooth},
      {"smoothed and scaled, then not smoothed", scaledSmooth, scaledSharp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Sprite root;
    for (const Placement* p : {&c.first, &c.second}) {
      auto bitmap = std::make_shared<kit::Bitmap>(image, p->smoothing);
      bitmap->x = p->x;
      bitmap->y = p->y;
      bitmap->scaleX = bitmap->scaleY = p->scale;
      root.addChild(bitmap);
    }
    const auto shown = window->renderer().renderToImage(root, WIDTH, HEIGHT, 0xFF000000u);
    for (const Placement* p : {&c.first, &c.second}) {
      // The pixels well inside the sprite, against the texel nearest to
      // each one's centre.
      int exact = 0, pixels = 0;
      for (int y = int(p->y) + 2; y < int(p->y + 12 * p->scale) - 2; ++y)
        for (int x = int(p->x) + 2; x < int(p->x + 16 * p->scale) - 2; ++x) {
          const double u = (x + 0.5 - p->x) / p->scale, v = (y + 0.5 - p->y) / p->scale;
          ++pixels;
          exact += channelDifference(shown->getPixel32(x, y), image->getPixel32(int(u), int(v))) == 0;
        }
      if (p->filtered)
        EXPECT_LT(exact, pixels / 2) << "the sprite at " << p->x << " blends neighbouring texels";
      else
        EXPECT_EQ(exact, pixels) << "the sprite at " << p->x << " shows its texels";
    }
  }
}

TEST_F(SpriteBatchGLTest, BatchesLargerThanAnyBeforeThemAreDrawnWhole) {
  constexpr int COLUMNS = 64, ROWS = 33, SPACING = 4;
  struct Case {
    const char* name;
    // Puts something at each grid point's pixel into `root`.
    std::function<void(kit::Sprite& root)> build;
    uint32_t expected;
  };
  auto grey = std::make_shared<kit::BitmapData>(1, 1, false, 0xFF404040u);
  const Case cases[] = {
      {"a sprite per point with a colour transform past the fast program's",
       [&](kit::Sprite& root) {
         for (int row = 0; row < ROWS; ++row)
           for (int column = 0; column < COLUMNS; ++column) {
             auto bitmap = std::make_shared<kit::Bitmap>(grey);
             bitmap->x = column * SPACING;
             bitmap->y = row * SPACING;
             bitmap->colorTransform.redMultiplier = 2;
             root.addChild(bitmap);
           }
       },
       0xFF804040u},
      {"a circle per point in one fill",
       [&](kit::Sprite& root) {
         auto shape = std::make_shared<kit::Shape>();
         shape->graphics->beginFill(0x30C060);
         for (int row = 0; row < ROWS; ++row)
           for (int column = 0; column < COLUMNS; ++column)
             shape->graphics->drawCircle(column * SPACING + 0.5, row * SPACING + 0.5, 1.5);
         shape->graphics->endFill();
         root.addChild(shape);
       },
       0xFF30C060u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A small batch first, so the large one follows one that needed less.
    kit::Sprite small;
    small.addChild(std::make_shared<kit::Bitmap>(grey));
    window->renderer().renderToImage(small, WIDTH, HEIGHT, 0xFF000000u);
    kit::Sprite root;
    c.build(root);
    const auto shown = window->renderer().renderToImage(root, WIDTH, HEIGHT, 0xFF000000u);
    int missing = 0;
    for (int row = 0; row < ROWS; ++row)
      for (int column = 0; column < COLUMNS; ++column)
        missing += shown->getPixel32(column * SPACING, row * SPACING) != c.expected;
    EXPECT_EQ(missing, 0);
  }
}

TEST_F(SpriteBatchGLTest, AnImageDrawsTheSameWithoutItsEmptyMargins) {
  // The pattern inside transparent margins of different widths; the same
  // with its corner texel barely there, so that nothing of it is left out.
  constexpr int W = 20, H = 16;
  const auto inner = pattern(12, 9);
  auto withMargins = std::make_shared<kit::BitmapData>(W, H, true, 0);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) withMargins->setPixel32(x + 3, y + 5, inner->getPixel32(x, y));
  auto whole = withMargins->clone();
  whole->setPixel32(0, 0, 0x01FFFFFFu);
  const auto beneath = pattern(WIDTH, HEIGHT);
  struct Case {
    const char* name;
    double x, y, scale, rotation;
    bool smoothing;
  };
  const Case cases[] = {
      {"on whole pixels", 40, 30, 1, 0, true},
      {"a fraction off whole pixels", 40.3, 30.6, 1, 0, true},
      {"scaled", 40, 30, 1.7, 0, true},
      {"turned", 60, 20, 2, 30, true},
      {"scaled without smoothing", 40.25, 30, 2.5, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = [&](const kit::BitmapDataPtr& image) {
      kit::Sprite root;
      root.addChild(std::make_shared<kit::Bitmap>(beneath));
      auto bitmap = std::make_shared<kit::Bitmap>(image, c.smoothing);
      bitmap->x = c.x;
      bitmap->y = c.y;
      bitmap->scaleX = bitmap->scaleY = c.scale;
      bitmap->rotation = c.rotation;
      bitmap->alpha = 0.7;
      root.addChild(bitmap);
      return window->renderer().renderToImage(root, WIDTH, HEIGHT, 0xFF000000u);
    };
    const auto trimmed = shown(withMargins), untrimmed = shown(whole);
    // Where the corner texel lands: only there may the two differ, by its
    // faint colour.
    kit::Sprite probe;
    probe.x = c.x;
    probe.y = c.y;
    probe.scaleX = probe.scaleY = c.scale;
    probe.rotation = c.rotation;
    double cornerX = 0, cornerY = 0;
    probe.matrix().apply(0.5, 0.5, cornerX, cornerY);
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const int difference = channelDifference(trimmed->getPixel32(x, y), untrimmed->getPixel32(x, y));
        const bool nearCorner = std::abs(x + 0.5 - cornerX) < 2 * c.scale && std::abs(y + 0.5 - cornerY) < 2 * c.scale;
        differing += difference > (nearCorner ? 1 : 0);
      }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace sprite_batch_gl
