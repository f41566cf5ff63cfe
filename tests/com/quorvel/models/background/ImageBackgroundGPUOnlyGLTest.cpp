// Backdrops held on the GPU only: with "disposeImages" their pixels go once
// they are uploaded, they are drawn from their textures, and a new GL
// context reads their files again (repeated ones tiled as at load).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BackgroundImages.h"
#include "com/quorvel/models/background/ImageBackground.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::background::ImageBackground;
using quorvel::settings::Config;

constexpr uint32_t BLACK = 0xFF000000u, RED = 0xFFFF0000u, BLUE = 0xFF0000FFu;
// The tiled side as well as the window's: 8-pixel copies over 16 pixels run to the next multiple
// past the screen, 3 * 8 = 24, so a tiled backdrop fills the window exactly.
constexpr int SIDE = 24;

class ImageBackgroundGPUOnly : public testing_support::BackgroundImagesTest {
 protected:
  // disposeImages is shared by the whole process, so its old value is kept for TearDown. It is set
  // here because it has to be in place before a test loads a backdrop.
  void SetUp() override {
    BackgroundImagesTest::SetUp();
    savedDispose = Config::s.disposeImages;
    Config::s.disposeImages = true;
    // An 8-pixel frame repeated over a 16-pixel screen: 3 by 3 copies.
    screen.screenWidth = 16;
    screen.screenHeight = 16;
    writeFrame(50, 0, 8, 8);
    writeFrame(51, 0, SIDE, SIDE);
  }
  void TearDown() override {
    Config::s.disposeImages = savedDispose;
    BackgroundImagesTest::TearDown();
  }
  static std::shared_ptr<ImageBackground> loaded(int32_t id, bool repeats) {
    auto b = std::make_shared<ImageBackground>(id, -1, "Hills", std::vector<int32_t>{100}, 0.0, 0.0, repeats);
    b->loadGraphics();
    return b;
  }
  // The pixels at (x, y) of `image` drawn at the top left of the window.
  static std::vector<uint32_t> drawnAt(kit::Window& window, const kit::BitmapDataPtr& image,
                                       const std::vector<std::pair<int, int>>& points) {
    kit::Sprite root;
    root.addChild(std::make_shared<kit::Bitmap>(image));
    // Black is the background colour, so a bitmap that draws nothing leaves black, which differs
    // from the red and blue markers.
    const auto drawn = window.renderer().renderToImage(root, SIDE, SIDE, BLACK);
    std::vector<uint32_t> colours;
    for (const auto& [x, y] : points) colours.push_back(drawn->getPixel32(x, y));
    return colours;
  }
  bool savedDispose = false;
};

// The corner markers of the middle copy and a pixel inside it.
const std::vector<std::pair<int, int>> MIDDLE_COPY = {{8, 8}, {15, 15}, {11, 11}};

TEST_F(ImageBackgroundGPUOnly, ARepeatedBackdropIsDrawnFromItsTextureAndTiledAgainInANewContext) {
  auto window = testing_support::hiddenWindow(SIDE, SIDE);
  const auto b = loaded(50, true);
  ASSERT_EQ(b->img->width(), SIDE);
  EXPECT_FALSE(b->img->readable()) << "its pixels went with the upload";
  const std::vector<uint32_t> expected = {RED, BLUE, frameColour(0)};
  EXPECT_EQ(drawnAt(*window, b->img, MIDDLE_COPY), expected);

  // Closing the window takes its GL context and textures with it. As the image has no pixels
  // either, the file is the one source left for the second drawing.
  window->close();
  window = testing_support::hiddenWindow(SIDE, SIDE);
  EXPECT_EQ(drawnAt(*window, b->img, MIDDLE_COPY), expected) << "read from its file and tiled again";
  EXPECT_FALSE(b->img->readable());
}

TEST_F(ImageBackgroundGPUOnly, ABackdropLoadedBeforeAnyContextIsReadFromItsFileWhenFirstDrawn) {
  // Loading has to come before the window here: there is no context to upload to, yet the pixels
  // are let go all the same.
  const auto b = loaded(51, false);
  ASSERT_FALSE(b->img->readable());
  auto window = testing_support::hiddenWindow(SIDE, SIDE);
  EXPECT_EQ(drawnAt(*window, b->img, {{0, 0}, {SIDE - 1, SIDE - 1}, {5, 5}}),
            (std::vector<uint32_t>{RED, BLUE, frameColour(0)}));
}

TEST_F(ImageBackgroundGPUOnly, AFileGoneWhenTheContextIsNewDrawsNothingAndSaysWhyOnce) {
  auto window = testing_support::hiddenWindow(SIDE, SIDE);
  const auto b = loaded(51, false);
  window->close();
  // SetUp writes the frame of 51 last, so files.back() is its file. It goes while no context is
  // open, so the new one finds nothing to read.
  std::filesystem::remove(folder.path() / files.back());
  window = testing_support::hiddenWindow(SIDE, SIDE);
  // Capturing starts after the window is made, so the lines hold only what the two drawings trace:
  // one line, not two.
  testing_support::TraceCapture traces;
  EXPECT_EQ(drawnAt(*window, b->img, {{5, 5}}), std::vector<uint32_t>{BLACK});
  EXPECT_EQ(drawnAt(*window, b->img, {{5, 5}}), std::vector<uint32_t>{BLACK});
  EXPECT_EQ(traces.lines(),
            (std::vector<std::string>{"The image " + files.back() + " cannot be drawn again: the image is missing"}));
}

TEST_F(ImageBackgroundGPUOnly, WithoutDisposeImagesTheBackdropKeepsItsPixels) {
  // Has to precede loaded() to take effect; TearDown still restores the value saved in SetUp, not
  // this one.
  Config::s.disposeImages = false;
  auto window = testing_support::hiddenWindow(SIDE, SIDE);
  const auto b = loaded(50, true);
  ASSERT_TRUE(b->img->readable());
  EXPECT_EQ(b->img->getPixel32(8, 8), RED);
}

}  // namespace
