/*
 * Checks what a background layer shows and how it follows the camera. The constructor looks up the
 * model by its ID, load builds the display from it, and updatePosition then moves that display and
 * advances the animation by the time given. A plain image is a bitmap and the layer itself moves;
 * a repeating or scrolling model gets a ScrollingBitmap, whose copies move while the layer stays
 * at 0. Models are filed in the shared game data, so a test has to file one before it makes the
 * layer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../background/BackgroundImages.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/background/ScrollingBackground.h"
#include "com/quorvel/models/scene/ScrollingBitmap.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::Config;
using quorvel::io::Data;
using quorvel::models::background::ImageBackground;
using quorvel::models::background::ScrollingBackground;
using quorvel::models::scene::ScrollingBitmap;
using quorvel::models::scene::layers::BackgroundLayer;

constexpr const char* WARNING = "Warning: Could not load a background. Ignoring...";

class BackgroundLayerTest : public testing_support::BackgroundImagesTest {
 protected:
  static kit::BitmapDataPtr image(int width, int height, uint32_t colour = 0xFF808080u) {
    return std::make_shared<kit::BitmapData>(width, height, true, colour);
  }
  // A background with its frames in place (its atlas is none, so nothing
  // loads from files), filed in the game data under its ID.
  template <class Model = ImageBackground, class... Extra>
  std::shared_ptr<Model> model(int32_t id, std::vector<kit::BitmapDataPtr> frames, std::vector<int32_t> durations,
                               bool repeats, double parallaxX = 0, double parallaxY = 0, Extra... extra) {
    auto m = std::make_shared<Model>(id, -1, "Back", std::move(durations), parallaxX, parallaxY, repeats, extra...);
    m->frames = std::move(frames);
    m->img = m->frames.empty() ? nullptr : m->frames.front();
    // Set by hand: the frames have no files, so the layer must find the graphics loaded already.
    m->graphicsLoaded = true;
    // The layer finds its model here by ID, so this has to come before layer() or loaded(); filing
    // the same ID again replaces the model.
    Data::get()->resources.set(id, m);
    return m;
  }
  static std::shared_ptr<BackgroundLayer> layer(int32_t id, bool customScroll = false, double scrollX = 1,
                                                double scrollY = 1) {
    return std::make_shared<BackgroundLayer>(5, "Sky", 0, scrollX, scrollY, 1, kit::BlendMode::Normal, id,
                                             customScroll);
  }
  static std::shared_ptr<BackgroundLayer> loaded(int32_t id, bool customScroll = false, double scrollX = 1,
                                                 double scrollY = 1) {
    auto l = layer(id, customScroll, scrollX, scrollY);
    l->load();
    return l;
  }
};

TEST_F(BackgroundLayerTest, AStillImageGetsFactorsThatCarryItAcrossTheScene) {
  model(50, {image(800, 400)}, {}, false);
  auto l = loaded(50);
  // The layer should reach the image's far edge as the camera reaches the scene's: (800 - 640) /
  // (1280 - 640) = 0.25. With the camera at 640 the layer is at -160 and the image ends at the
  // right edge of the screen.
  EXPECT_EQ(l->scrollFactorX, 0.25) << "1 - 480 / 640";
  EXPECT_EQ(l->scrollFactorY, 0) << "not taller than the screen";
  EXPECT_EQ(l->getBitmap(), l->bitmap);
  EXPECT_EQ(l->cacheWidth, 800);
  EXPECT_EQ(l->cacheHeight, 400);
  ASSERT_EQ(l->numChildren(), 1);
  l->updatePosition(640, 300, 10);
  EXPECT_EQ(l->x, -160);
  EXPECT_EQ(l->y, 0);
}

TEST_F(BackgroundLayerTest, ComputedFactorsAreZeroUnlessTheImageLiesBetweenScreenAndScene) {
  struct Case {
    int screen, scene, image;
    double factor;
  };
  // 960 in a scene of 1280 gives 1 - 320 / 640 = 0.5. The limits themselves count as outside, so
  // images of 640 and 1280 give 0. With scene and screen both 640 their difference is 0 and must
  // not be divided by; the NaN check below would show it.
  const std::vector<Case> cases = {
      {640, 1280, 640, 0}, {640, 1280, 1280, 0}, {640, 1280, 1500, 0}, {640, 1280, 960, 0.5},
      {640, 640, 700, 0},  {640, 640, 640, 0},   {640, 0, 700, 0},
  };
  for (const auto& c : cases) {
    screen.screenWidth = c.screen;
    screen.sceneWidth = c.scene;
    model(51, {image(c.image, 10)}, {}, false);
    auto l = loaded(51);
    EXPECT_EQ(l->scrollFactorX, c.factor) << c.screen << " " << c.scene << " " << c.image;
    l->updatePosition(1000, 0, 10);
    EXPECT_FALSE(std::isnan(l->x));
  }
}

TEST_F(BackgroundLayerTest, TheFactorsFollowTheScale) {
  quorvel::settings::EngineSettings::s.SCALE = 2;
  // The scaled screen is 1280 and the scene 2560, so 1 - (2560 - 1600) / 1280 = 0.25, as at scale
  // 1 with 800 pixels.
  model(52, {image(1600, 10)}, {}, false);
  EXPECT_EQ(loaded(52)->scrollFactorX, 0.25) << "the image is in screen pixels, the sizes are scaled";
}

TEST_F(BackgroundLayerTest, CustomScrollKeepsTheLayersOwnFactors) {
  model(53, {image(800, 400)}, {}, false);
  auto plain = loaded(53, true, 0.3, 0.7);
  EXPECT_EQ(plain->scrollFactorX, 0.3);
  EXPECT_EQ(plain->scrollFactorY, 0.7);
  model(54, {image(100, 100)}, {}, true, 0.5, 0.25);
  auto repeating = loaded(54, true, 0.3, 0.7);
  auto mosaic = repeating->scrollingDisplay();
  ASSERT_TRUE(mosaic);
  EXPECT_EQ(mosaic->parallaxX, 0.3);
  EXPECT_EQ(mosaic->parallaxY, 0.7);
}

TEST_F(BackgroundLayerTest, ARepeatingBackgroundIsANineCopyMosaicWithTheModelsFactors) {
  auto m = model(55, {image(100, 100)}, {}, true, 0.5, 0.25);
  auto l = loaded(55);
  auto mosaic = l->scrollingDisplay();
  ASSERT_TRUE(mosaic);
  EXPECT_EQ(l->getBitmap(), mosaic);
  EXPECT_EQ(l->numChildren(), 1);
  EXPECT_TRUE(m->repeated);
  // Loading tiles the model's own image, so the copies share m->img while the plain bitmap still
  // points to the 100-pixel original.
  EXPECT_GE(m->img->width(), 640) << "tiled to the screen";
  EXPECT_EQ(mosaic->images[0]->bitmapData, m->img);
  EXPECT_EQ(mosaic->images[8]->bitmapData, m->img);
  EXPECT_EQ(l->bitmap->bitmapData->width(), 100) << "the plain bitmap keeps the untiled image";
  EXPECT_EQ(mosaic->parallaxX, 0.5);
  EXPECT_EQ(mosaic->parallaxY, 0.25);
  EXPECT_FALSE(mosaic->scrolling);
  EXPECT_EQ(mosaic->backgroundID, 55);
  l->updatePosition(100, 100, 10);
  EXPECT_EQ(l->x, 0) << "the mosaic moves, not the layer";
  EXPECT_EQ(mosaic->images[0]->x, -50);
  EXPECT_EQ(mosaic->images[0]->y, -25);
}

TEST_F(BackgroundLayerTest, AScrollingBackgroundAlwaysGetsAMosaic) {
  // The last two arguments are the velocities. Even without repeating, and with factors of 0, the
  // model needs a ScrollingBitmap, since a plain bitmap has no speed; repeats then decides between
  // one copy and nine.
  model<ScrollingBackground>(56, {image(100, 100)}, {}, false, 0, 0, 25.0, -5.0);
  auto single = loaded(56)->scrollingDisplay();
  ASSERT_TRUE(single);
  EXPECT_FALSE(single->repeats);
  EXPECT_EQ(single->numChildren(), 1);
  EXPECT_EQ(single->xVelocity, 25);
  EXPECT_EQ(single->yVelocity, -5);
  model<ScrollingBackground>(57, {image(100, 100)}, {}, true, 0, 0, 25.0, 0.0);
  auto nine = loaded(57)->scrollingDisplay();
  ASSERT_TRUE(nine);
  EXPECT_EQ(nine->numChildren(), 9);
}

TEST_F(BackgroundLayerTest, APlainLayerMovesByWholePixels) {
  model(58, {image(10, 10)}, {}, false);
  // The factors are custom because a 10-pixel image would be given 0. 333 * 0.5 = 166.5 becomes
  // -166 and -3 * 0.5 = -1.5 becomes 1, so the fraction is cut towards zero, not rounded down.
  auto l = loaded(58, true, 0.5, 0.5);
  l->updatePosition(333, -3, 10);
  EXPECT_EQ(l->x, -166);
  EXPECT_EQ(l->y, 1);
}

TEST_F(BackgroundLayerTest, FramesChangeAtMostOncePerStepAfterTheirDurations) {
  const std::vector<kit::BitmapDataPtr> frames = {image(10, 10, 0xFF000001u), image(10, 10, 0xFF000002u)};
  model(59, frames, {100, 200}, false);
  auto l = loaded(59);
  ASSERT_TRUE(l->isAnimated);
  EXPECT_EQ(l->frameCount, 2);
  std::vector<int> shown;
  for (int step = 0; step < 31; ++step) {
    // Recorded before each update: 10 steps of 10 fill the 100 of frame 0, the next 20 fill the
    // 200 of frame 1, and the 31st entry is frame 0 again. -1 would mark an image that is neither.
    shown.push_back(l->bitmap->bitmapData == frames[0] ? 0 : l->bitmap->bitmapData == frames[1] ? 1 : -1);
    l->updatePosition(0, 0, 10);
  }
  std::vector<int> want(10, 0);
  want.insert(want.end(), 20, 1);
  want.push_back(0);
  EXPECT_EQ(shown, want);
  // One call moves on by one frame however long the time is: 1000 would span several rounds of 100
  // + 200, yet only frame 1 follows and the clock restarts at 0.
  l->updateAnimation(1000);
  EXPECT_EQ(l->currIndex, 1);
  EXPECT_EQ(l->currTime, 0) << "the excess is dropped";
}

TEST_F(BackgroundLayerTest, ASingleFrameNeverAnimates) {
  model(60, {image(10, 10)}, {100}, false);
  auto l = loaded(60);
  EXPECT_FALSE(l->isAnimated);
  for (int i = 0; i < 50; ++i) l->updatePosition(0, 0, 10);
  EXPECT_EQ(l->currTime, 0);
}

TEST_F(BackgroundLayerTest, AnAnimatedMosaicGivesEveryCopyTheFrame) {
  // At 700 by 500 the frames cover the 640 by 480 screen, so tiling leaves them as they are and
  // the copies can be compared by pointer.
  const std::vector<kit::BitmapDataPtr> frames = {image(700, 500, 0xFF000001u), image(700, 500, 0xFF000002u)};
  model(61, frames, {10, 10}, true);
  auto l = loaded(61);
  auto mosaic = l->scrollingDisplay();
  ASSERT_TRUE(mosaic);
  l->updatePosition(0, 0, 10);
  for (const auto& copy : mosaic->images) EXPECT_EQ(copy->bitmapData, frames[1]);
}

TEST_F(BackgroundLayerTest, AFrameTheModelNoLongerHasShowsNothing) {
  const std::vector<kit::BitmapDataPtr> frames = {image(10, 10), image(10, 10)};
  auto m = model(62, frames, {10, 10}, false);
  auto l = loaded(62);
  // The layer was loaded with two frames and still moves on to the second, which the model has
  // lost; the image becomes null instead of an index past the end being read.
  m->frames.resize(1);
  l->updatePosition(0, 0, 10);
  EXPECT_FALSE(l->bitmap->bitmapData);
}

TEST_F(BackgroundLayerTest, ScrollSpeedExistsOnlyOnAMosaic) {
  model(63, {image(10, 10)}, {}, false);
  // With both factors 0, any movement could come only from the speed, which a plain bitmap
  // ignores.
  auto l = loaded(63, true, 0, 0);
  l->setScrollSpeed(50, 50);
  for (int i = 0; i < 5; ++i) l->updatePosition(0, 0, 10);
  EXPECT_EQ(l->getBitmap(), l->bitmap);
  EXPECT_EQ(l->bitmap->x, 0);
  l->reload(63);
  for (int i = 0; i < 5; ++i) l->updatePosition(0, 0, 10);
  EXPECT_FALSE(l->scrollingDisplay()) << "a reload brings no speed back";
  EXPECT_EQ(l->bitmap->x, 0);
  model(64, {image(10, 10)}, {}, true);
  auto mosaicLayer = loaded(64);
  mosaicLayer->setScrollSpeed(20, 0);
  auto mosaic = mosaicLayer->scrollingDisplay();
  EXPECT_TRUE(mosaic->scrolling);
  mosaicLayer->updatePosition(0, 0, 10);
  EXPECT_EQ(mosaic->xP, 2);
}

TEST_F(BackgroundLayerTest, SetScrollFactorReachesTheMosaic) {
  model(65, {image(10, 10)}, {}, true);
  auto l = loaded(65);
  auto mosaic = l->scrollingDisplay();
  EXPECT_FALSE(mosaic->parallax);
  l->setScrollFactor(0.5, 0);
  EXPECT_EQ(l->scrollFactorX, 0.5);
  EXPECT_TRUE(mosaic->parallax);
  EXPECT_EQ(mosaic->parallaxX, 0.5);
  l->setScrollFactor(0, 0);
  EXPECT_FALSE(mosaic->parallax);
}

TEST_F(BackgroundLayerTest, SetImageShowsUntilTheNextFrameChange) {
  const std::vector<kit::BitmapDataPtr> frames = {image(10, 10), image(10, 10)};
  model(66, frames, {30, 30}, false);
  auto l = loaded(66);
  l->updatePosition(0, 0, 10);
  auto other = image(20, 20);
  // setImage restarts the clock at 0, so the 10 already spent does not count and the change comes
  // after three more steps, 30. Without the restart it would come after two.
  l->setImage(other);
  EXPECT_EQ(l->currTime, 0);
  EXPECT_EQ(l->currIndex, 0);
  l->updatePosition(0, 0, 10);
  l->updatePosition(0, 0, 10);
  EXPECT_EQ(l->bitmap->bitmapData, other);
  l->updatePosition(0, 0, 10);
  EXPECT_EQ(l->bitmap->bitmapData, frames[1]);
}

TEST_F(BackgroundLayerTest, SetImageWithoutAModelOrALoadIsHarmless) {
  testing_support::TraceCapture traces;
  auto l = layer(999);
  l->setImage(image(5, 5));
  EXPECT_FALSE(l->isAnimated);
  EXPECT_FALSE(l->bitmap);
  l->updatePosition(10, 10, 10);
}

TEST_F(BackgroundLayerTest, AnyImageCanBeShownTiledOrNot) {
  testing_support::TraceCapture quiet;  // no resource -1: the game data says so
  auto tiledLayer = layer(-1);
  // loadFromImg takes the place of load and does not need a model, which ID -1 does not have.
  tiledLayer->loadFromImg(image(100, 100), true);
  auto tiled = tiledLayer->scrollingDisplay();
  ASSERT_TRUE(tiled);
  EXPECT_EQ(tiled->numChildren(), 9);
  EXPECT_GE(tiled->images[0]->bitmapData->width(), 640);
  EXPECT_GE(tiled->images[0]->bitmapData->height(), 480);
  EXPECT_FALSE(tiled->parallax);
  EXPECT_FALSE(tiled->scrolling);
  tiledLayer->updatePosition(500, 500, 10);
  EXPECT_EQ(tiled->images[0]->x, 0) << "still until a factor or speed is set";
  tiledLayer->setScrollFactor(0.5, 0);
  tiledLayer->updatePosition(500, 500, 10);
  EXPECT_EQ(tiled->xPos, -250);

  auto singleLayer = layer(-1);
  // The computed factor goes to the ScrollingBitmap alone: 800 in a scene of 1280 gives 0.25, so a
  // camera at 640 moves the copy by -160.
  singleLayer->loadFromImg(image(800, 400), false);
  auto single = singleLayer->scrollingDisplay();
  ASSERT_TRUE(single);
  EXPECT_EQ(single->numChildren(), 1);
  EXPECT_EQ(single->parallaxX, 0.25);
  EXPECT_EQ(singleLayer->scrollFactorX, 1) << "the layer's own factors stay";
  singleLayer->updatePosition(640, 0, 10);
  EXPECT_EQ(single->images[0]->x, -160);
}

// A display written by name takes the shown one's place; the layer shows
// nothing it cannot hold, and a scrolling display is not replaced by a
// plain bitmap written beside it.
TEST_F(BackgroundLayerTest, ADisplayWrittenByNameIsTheOneShown) {
  using runtime::Dynamic;
  model(69, {image(800, 400)}, {}, false);
  auto l = loaded(69);
  const Dynamic byName(l);
  auto replacement = std::make_shared<kit::Bitmap>(image(5, 5));
  byName.set("bitmap", Dynamic(replacement));
  EXPECT_EQ(l->getBitmap(), replacement);
  ASSERT_EQ(l->numChildren(), 1);
  EXPECT_EQ(l->getChildAt(0), replacement);

  auto other = std::make_shared<kit::Sprite>();
  byName.set("bgChild", Dynamic(other));
  ASSERT_EQ(l->numChildren(), 1);
  EXPECT_EQ(l->getChildAt(0), other);
  EXPECT_EQ(replacement->parent(), nullptr);
  // A layer cannot be its own child. The refusal has to come before the old child is removed, or
  // the layer would be left empty.
  EXPECT_EQ(testing_support::errorOf([&] { byName.set("bgChild", byName); }),
            "An object cannot be added as a child of itself");
  EXPECT_EQ(l->getChildAt(0), other) << "a refused display changes nothing";
  byName.set("bgChild", Dynamic());
  EXPECT_EQ(l->numChildren(), 0);

  model(70, {image(30, 30)}, {}, true);
  auto mosaic = loaded(70);
  Dynamic(mosaic).set("bitmap", Dynamic(std::make_shared<kit::Bitmap>(image(5, 5))));
  ASSERT_EQ(mosaic->numChildren(), 1);
  EXPECT_EQ(mosaic->getChildAt(0), mosaic->scrollingDisplay());
}

TEST_F(BackgroundLayerTest, AReloadRebuildsTheDisplayAndRestartsTheAnimation) {
  const std::vector<kit::BitmapDataPtr> frames = {image(10, 10), image(10, 10)};
  model(67, frames, {10, 10}, false);
  model(68, {image(30, 30)}, {}, true);
  auto l = loaded(67);
  l->updatePosition(0, 0, 10);
  ASSERT_EQ(l->currIndex, 1);
  // Holding the old display keeps it alive, so the new one cannot take the same address and pass
  // for it.
  const auto before = l->getBitmap();
  l->reload(67);
  EXPECT_NE(l->getBitmap(), before);
  EXPECT_EQ(l->currIndex, 0);
  EXPECT_EQ(l->numChildren(), 1);
  l->reload(68);
  EXPECT_EQ(l->resourceID, 68);
  EXPECT_TRUE(l->scrollingDisplay());
  EXPECT_EQ(l->numChildren(), 1) << "the old display is gone";
}

TEST_F(BackgroundLayerTest, NothingToShowIsAWarningAndAnEmptyLayer) {
  model(69, {}, {}, false);
  model(70, {image(0, 0)}, {}, true);
  // No resource at all, a model without frames, and a frame of size 0. The factor stays the
  // constructor's 1, so a camera at 100 still gives -100.
  for (int32_t id : {999, 69, 70}) {
    testing_support::TraceCapture traces;
    auto l = loaded(id);
    EXPECT_TRUE(traces.contains(WARNING)) << id;
    EXPECT_EQ(l->numChildren(), 0) << id;
    EXPECT_FALSE(l->getBitmap()) << id;
    l->updatePosition(100, 100, 10);
    EXPECT_EQ(l->x, -100) << id << ": the empty layer still moves";
  }
  EXPECT_FALSE(layer(999)->model);
}

TEST_F(BackgroundLayerTest, AResourceOfAnotherKindIsAnInvalidCast) {
  // The cast is made in the constructor, before any load, and again in reload.
  EXPECT_EQ(testing_support::errorOf([] { layer(15); }), "Invalid Cast") << "15 is a font";
  model(71, {image(10, 10)}, {}, false);
  auto l = loaded(71);
  EXPECT_EQ(testing_support::errorOf([&] { l->reload(15); }), "Invalid Cast");
}

TEST_F(BackgroundLayerTest, ReloadingABackgroundsGraphicsReloadsTheLayersShowingIt) {
  writeFrame(72, 0, 16, 16);
  writeFrame(73, 0, 16, 16);
  // Built without model() because reloadGraphics reads the files again, and the frames made there
  // have none.
  auto shown = std::make_shared<ImageBackground>(72, -1, "Shown", std::vector<int32_t>{}, 0, 0, false);
  auto other = std::make_shared<ImageBackground>(73, -1, "Other", std::vector<int32_t>{}, 0, 0, false);
  shown->loadGraphics();
  other->loadGraphics();
  Data::get()->resources.set(72, shown);
  Data::get()->resources.set(73, other);
  auto first = loaded(72), second = loaded(72), third = loaded(73);
  // The reload finds its layers through this static list. The unrelated one stands in the middle,
  // so the walk has to go past it to reach second.
  BackgroundLayer::sceneLayers = {first, third, second};
  const auto firstBefore = first->getBitmap(), thirdBefore = third->getBitmap();
  const auto imageBefore = shown->img;
  shown->reloadGraphics(3);
  EXPECT_NE(shown->img, imageBefore) << "the part is ignored: everything reloads";
  EXPECT_NE(first->getBitmap(), firstBefore);
  EXPECT_EQ(first->bitmap->bitmapData, shown->img);
  EXPECT_EQ(second->bitmap->bitmapData, shown->img);
  EXPECT_EQ(third->getBitmap(), thirdBefore) << "a layer showing another background is untouched";
  EXPECT_EQ(first->numChildren(), 1);
}

TEST_F(BackgroundLayerTest, SmoothingFollowsTheConfiguration) {
  model(74, {image(10, 10)}, {}, false);
  Config::s.antialias = true;
  // The setting is read as the bitmap is built, so each check loads a new layer.
  EXPECT_TRUE(loaded(74)->bitmap->smoothing);
  Config::s.antialias = false;
  EXPECT_FALSE(loaded(74)->bitmap->smoothing);
}

}  // namespace
