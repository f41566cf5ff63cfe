// The renderer's shader programs are built when something first draws with
// them: a renderer builds none until it draws, only those its drawings use,
// each once; and a program first used in a later pass (another size, an
// image's rows from the top, a colour matrix already set) draws as if it
// had been there from the start.
#include <gtest/gtest.h>

#include "kit/ColorMatrixFilter.h"
#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"

// Named: the test files of a batch share one compilation unit.
namespace programs_on_first_use {

constexpr uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF, GREY = 0xFF404040;

// Red and blue swapped: a filter's full colour matrix, which the quads'
// fast program cannot draw.
std::shared_ptr<kit::ColorMatrixFilter> swapRedAndBlue() {
  return std::make_shared<kit::ColorMatrixFilter>(
      std::vector<double>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
}

// A 4 by 3 block of `color` at (x, y).
std::shared_ptr<kit::Bitmap> block(uint32_t color, double x, double y) {
  auto bitmap = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(4, 3, false, color));
  bitmap->x = x;
  bitmap->y = y;
  return bitmap;
}

class ProgramsOnFirstUseGLTest : public ::testing::Test {
 protected:
  void SetUp() override { window = testing_support::hiddenWindow(64, 64); }
  kit::Renderer& renderer() { return window->renderer(); }
  kit::BitmapDataPtr render(kit::DisplayObject& root, int width = 40, int height = 30) {
    return renderer().renderToImage(root, width, height, GREY);
  }
  kit::WindowPtr window;
};

TEST_F(ProgramsOnFirstUseGLTest, ARendererBuildsOnlyTheProgramsItsDrawingsUseAndEachOnce) {
  EXPECT_EQ(renderer().programsBuilt(), 0);

  kit::Sprite plain;
  plain.addChild(block(RED, 2, 2));
  auto image = render(plain);
  EXPECT_EQ(image->getPixel32(3, 3), RED);
  const int forPlainImages = renderer().programsBuilt();
  EXPECT_GT(forPlainImages, 0);
  render(plain);
  EXPECT_EQ(renderer().programsBuilt(), forPlainImages) << "drawing the same again builds nothing";

  // Each of these needs a program the plain images did not: it is built
  // then, and draws what it should.
  struct Case {
    const char* what;
    void (*dress)(kit::Bitmap&);
    uint32_t expected;
  };
  const Case cases[] = {
      {"a colour matrix", [](kit::Bitmap& b) { b.filters.push_back(swapRedAndBlue()); }, BLUE},
      // Red over grey: the difference of each channel.
      {"a blend mode that reads the pixels beneath", [](kit::Bitmap& b) { b.blendMode = kit::BlendMode::Difference; },
       0xFFBF4040},
  };
  int built = forPlainImages;
  for (const Case& c : cases) {
    kit::Sprite root;
    auto dressed = block(RED, 10, 5);
    c.dress(*dressed);
    root.addChild(dressed);
    image = render(root);
    EXPECT_EQ(image->getPixel32(11, 6), c.expected) << c.what;
    EXPECT_EQ(image->getPixel32(9, 6), GREY) << c.what;
    EXPECT_GT(renderer().programsBuilt(), built) << c.what;
    built = renderer().programsBuilt();
  }
}

TEST_F(ProgramsOnFirstUseGLTest, AProgramFirstUsedInALaterPassTakesThatPass) {
  // The first pass, of the window's rows and size, draws with the fast
  // program only.
  kit::Sprite plain;
  plain.addChild(block(RED, 1, 1));
  render(plain, 40, 30);

  // The colour-matrix program's first use is in an image (rows from the
  // top, another size), after a plain image in the same pass.
  kit::Sprite source;
  source.addChild(block(RED, 1, 1));
  auto filtered = block(RED, 12, 2);
  filtered->filters.push_back(swapRedAndBlue());
  source.addChild(filtered);
  auto into = std::make_shared<kit::BitmapData>(20, 10, false, GREY);
  ASSERT_TRUE(renderer().drawIntoImage(*into, source, kit::Matrix()));
  EXPECT_EQ(into->getPixel32(2, 2), RED);
  EXPECT_EQ(into->getPixel32(13, 3), BLUE);
  EXPECT_EQ(into->getPixel32(13, 6), GREY) << "not drawn upside down";
  EXPECT_EQ(into->getPixel32(11, 3), GREY);

  // Used again in a window pass of another size: that pass's size and rows.
  auto image = render(source, 50, 24);
  EXPECT_EQ(image->getPixel32(2, 2), RED);
  EXPECT_EQ(image->getPixel32(13, 3), BLUE);
  EXPECT_EQ(image->getPixel32(13, 20), GREY);
  EXPECT_EQ(image->getPixel32(16, 3), GREY);

  // The next pass starts without the last one's colour matrix: a colour
  // transform alone (drawn with the same program) keeps red red.
  kit::Sprite offset;
  auto tinted = block(RED, 12, 2);
  tinted->colorTransform.greenOffset = 255;
  offset.addChild(tinted);
  image = render(offset);
  EXPECT_EQ(image->getPixel32(13, 3), 0xFFFFFF00u);
}

TEST_F(ProgramsOnFirstUseGLTest, ANewContextsRendererBuildsItsOwnPrograms) {
  kit::Sprite root;
  auto filtered = block(RED, 2, 2);
  filtered->filters.push_back(swapRedAndBlue());
  root.addChild(filtered);
  EXPECT_EQ(render(root)->getPixel32(3, 3), BLUE);

  // The programs went with the old context; the new one's are its own.
  window->close();
  window = testing_support::hiddenWindow(64, 64);
  EXPECT_EQ(renderer().programsBuilt(), 0);
  EXPECT_EQ(render(root)->getPixel32(3, 3), BLUE);
  EXPECT_GT(renderer().programsBuilt(), 0);
}

}  // namespace programs_on_first_use
