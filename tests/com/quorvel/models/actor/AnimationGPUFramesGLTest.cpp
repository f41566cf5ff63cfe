// Frames held on the GPU only: drawn from their textures, and read from
// their sheet again when a new GL context has lost the textures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AnimationSheetFiles.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/Bitmap.h"
#include "kit/display/DisplayObject.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using animation_sheet::cellColour;
using quorvel::models::actor::Animation;
using quorvel::models::actor::Sprite;
using quorvel::settings::Config;
using quorvel::settings::EngineSettings;

// Opaque black, the colour read back when a frame draws nothing.
constexpr uint32_t BACKGROUND = 0xFF000000u;
const std::string SHEET = "assets/graphics/1x/sprite-60-2.png";

// Writes a small sheet into a temporary folder and loads an animation from it with disposeImages
// on, after which the frames have no readable pixels. The tests then open and close hidden
// windows, each with its own GL context, and read back what is drawn.
class AnimationGPUFrames : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Animation::resetStatics();
    kit::Assets::reset();
    // These settings are global, so they are kept here and put back in TearDown. The order must
    // match the fields of Saved.
    saved = {EngineSettings::s.SCALE, EngineSettings::s.IMG_BASE, Config::s.disposeImages};
    EngineSettings::s.SCALE = 1;
    EngineSettings::s.IMG_BASE = "1x";
    Config::s.disposeImages = true;
    // Written before any animation loads, under the name that goes with sprite 60 in atlas 2.
    animation_sheet::writeSheet(folder.path(), SHEET, 8);
    sprite = std::make_shared<Sprite>(60, 2, "Clock", 0, false);
  }
  void TearDown() override {
    kit::Assets::reset();
    EngineSettings::s.SCALE = saved.scale;
    EngineSettings::s.IMG_BASE = saved.base;
    Config::s.disposeImages = saved.dispose;
    GameDataTest::TearDown();
  }
  std::shared_ptr<Animation> loaded() {
    // Five frames on a 24 by 16 sheet of 3 columns and 2 rows, so a cell is 8 by 8 and the sixth
    // stays unused.
    auto a = std::make_shared<Animation>(2, "Walk", sprite, Animation::Hitboxes{}, Animation::Fixtures{}, true, true,
                                         24, 16, 0.0, 0.0, std::vector<int32_t>{10, 10, 10, 10, 10}, 5, 3, 2);
    a->loadGraphics();
    return a;
  }
  // The colour at the middle of `frame` drawn at the top left of a window.
  static uint32_t drawnMiddle(kit::Window& window, const kit::BitmapDataPtr& frame) {
    kit::Sprite root;
    root.addChild(std::make_shared<kit::Bitmap>(frame));
    // The pixel at (4, 4) lies in the middle of an 8 by 8 frame drawn at the origin, away from its
    // edges.
    return window.renderer().renderToImage(root, 16, 16, BACKGROUND)->getPixel32(4, 4);
  }
  struct Saved {
    double scale;
    std::string base;
    bool dispose;
  } saved;
  testing_support::TempFolder folder;
  std::shared_ptr<Sprite> sprite;
};

TEST_F(AnimationGPUFrames, AFrameWithoutItsPixelsIsDrawnFromItsTextureAndAgainInANewContext) {
  auto window = testing_support::hiddenWindow(16, 16);
  const auto a = loaded();
  ASSERT_TRUE(a->graphicsLoaded);
  // Frames run along the rows: 4 is column 4 % 3 = 1 and row 4 / 3 = 1, hence cellColour(1, 1).
  const auto frame = a->frames[4];
  ASSERT_FALSE(frame->readable());
  EXPECT_EQ(drawnMiddle(*window, frame), cellColour(1, 1));

  // Closing the window ends its GL context and the textures with it. The frames outlive it and
  // must notice that the next window's context is a different one.
  window->close();
  window = testing_support::hiddenWindow(16, 16);
  EXPECT_EQ(drawnMiddle(*window, frame), cellColour(1, 1)) << "read from its sheet again";
  EXPECT_EQ(drawnMiddle(*window, a->frames[2]), cellColour(2, 0)) << "the other frames came back with it";
  EXPECT_FALSE(frame->readable()) << "still without pixels of its own";
}

TEST_F(AnimationGPUFrames, FramesLoadedBeforeAnyContextAreDrawnFromTheirSheet) {
  const auto a = loaded();
  ASSERT_FALSE(a->frames[1]->readable());
  // The context comes after loading, so no texture can exist yet and the first drawing has to go
  // back to the sheet.
  auto window = testing_support::hiddenWindow(16, 16);
  EXPECT_EQ(drawnMiddle(*window, a->frames[1]), cellColour(1, 0));
}

TEST_F(AnimationGPUFrames, ASheetGoneWhenTheContextIsNewDrawsNothingAndSaysWhyOnce) {
  auto window = testing_support::hiddenWindow(16, 16);
  const auto a = loaded();
  window->close();
  // Removed after loading and after the context is gone, so neither textures nor file remain to
  // draw from.
  std::filesystem::remove(folder.path() / SHEET);
  window = testing_support::hiddenWindow(16, 16);
  testing_support::TraceCapture traces;
  EXPECT_EQ(drawnMiddle(*window, a->frames[0]), BACKGROUND);
  // A second frame of the same sheet fails too, yet the message is traced once for the sheet and
  // not once per frame.
  EXPECT_EQ(drawnMiddle(*window, a->frames[1]), BACKGROUND);
  EXPECT_EQ(traces.lines(),
            (std::vector<std::string>{"The frames of " + SHEET + " cannot be drawn again: the image is missing"}));
}

}  // namespace
