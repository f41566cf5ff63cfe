// The script API's layer, background and filter operations on the small
// written game's scene: background layers added from the game's image
// backgrounds ("Sky" 13, "Hill" 14, which repeats) and from images, blend
// modes and scrolling, the colour behind the layers, the drawing target,
// and the colour-matrix filters' values and effect on a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "com/quorvel/api/ScriptLayers.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/ScrollingBitmap.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/utils/ColorMatrix.h"
#include "kit/ColorMatrixFilter.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::behavior::Script;
using quorvel::api::ScriptLayers;
using quorvel::models::scene::Layer;
using quorvel::models::scene::layers::BackgroundLayer;
using runtime::Dynamic;
using Matrix = std::array<double, 20>;

// Four rows of five, for red, green, blue and alpha: four channel weights, then an offset added on
// the 0 to 255 scale. The ones at indexes 0, 6, 12 and 18 pass each channel through unchanged.
constexpr Matrix IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

void expectMatrix(const ScriptLayers::FilterPtr& filter, const Matrix& expected, const char* what) {
  // A fatal assertion in a helper leaves the helper, not the calling test; here it keeps a null
  // filter from being dereferenced below.
  ASSERT_TRUE(filter) << what;
  for (size_t i = 0; i < 20; ++i) EXPECT_NEAR(filter->matrix()[i], expected[i], 1e-9) << what << " [" << i << "]";
}

Dynamic call(const char* name, std::vector<Dynamic> args = {}) { return Script::staticClass().callStatic(name, args); }

TEST(ScriptLayersNamesTest, EveryOperationIsReachableByName) {
  // The names are looked up without being called, and a failure prints the name that was not
  // found.
  for (const char* name : {"addBackground",
                           "addBackgroundFromImage",
                           "changeBackground",
                           "changeBackgroundImage",
                           "setBlendModeForLayer",
                           "setScrollFactorForLayer",
                           "setScrollSpeedForBackground",
                           "setColorBackground",
                           "getTopLayer",
                           "getMiddleLayer",
                           "getBottomLayer",
                           "setDrawingLayer",
                           "setDrawingLayerToActorLayer",
                           "setDrawingLayerToSceneLayer",
                           "createBrightnessFilter",
                           "createGrayscaleFilter",
                           "createSepiaFilter",
                           "createNegativeFilter",
                           "createHueFilter",
                           "createSaturationFilter",
                           "createTintFilter"})
    EXPECT_TRUE(Script::staticClass().findStaticMethod(name)) << name;
}

TEST(ScriptFiltersTest, TheFixedFiltersHaveTheirValues) {
  // The weights of each row add up to 1.5, not 1, so this grey is brighter than the plain average
  // of the channels.
  expectMatrix(ScriptLayers::createGrayscaleFilter(),
               {0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 1, 0}, "grayscale");
  // The weights add up to 1 here; the warm tone comes from the offsets, 30 on red and 20 on green.
  expectMatrix(ScriptLayers::createSepiaFilter(),
               {0.34, 0.33, 0.33, 0, 30, 0.33, 0.34, 0.33, 0, 20, 0.33, 0.33, 0.34, 0, 0, 0, 0, 0, 1, 0}, "sepia");
  // Each colour becomes 255 minus itself, and the alpha row is left as in the identity.
  expectMatrix(ScriptLayers::createNegativeFilter(),
               {-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0}, "negative");
}

TEST(ScriptFiltersTest, NeutralAmountsGiveTheIdentity) {
  expectMatrix(ScriptLayers::createBrightnessFilter(0), IDENTITY, "brightness 0");
  // Saturation is neutral at 100, unlike the other amounts, which are neutral at 0.
  expectMatrix(ScriptLayers::createSaturationFilter(100), IDENTITY, "saturation 100");
  expectMatrix(ScriptLayers::createTintFilter(0xFF0000, 0), IDENTITY, "tint 0");
  expectMatrix(ScriptLayers::createHueFilter(0), IDENTITY, "hue 0");
}

TEST(ScriptFiltersTest, FiltersChangePixelsAsTheirAmountsSay) {
  using quorvel::utils::ColorMatrix;
  // One filter applied to one pixel. Pixels are written with alpha in the top byte, then red,
  // green and blue.
  struct Case {
    const char* what;
    ScriptLayers::FilterPtr filter;
    uint32_t in, out;
  };
  // The expected grey for the pixel 0xFFC800C8: red and blue are 200 and green is 0, so the
  // luminance is 200 times the sum of the red and blue weights. Multiplying by 0x010101 copies the
  // byte into all three colour channels.
  const uint32_t grey =
      0xFF000000u | (uint32_t(std::lround(200 * (ColorMatrix::LUMA_R + ColorMatrix::LUMA_B))) * 0x010101u);
  // Some of the values worked out: brightness 50 adds 127.5, which rounds to 0x80. Negative turns
  // 0xC8, 200, into 55, 0x37. Grayscale of 0x402000 is (64 + 32) / 2 = 48, 0x30, in each channel.
  // Sepia of black leaves just its offsets, 30 and 20, which are 0x1E and 0x14.
  const Case cases[] = {
      {"brightness 100 is white", ScriptLayers::createBrightnessFilter(100), 0x80102030, 0x80FFFFFF},
      {"brightness -100 is black", ScriptLayers::createBrightnessFilter(-100), 0xFF102030, 0xFF000000},
      {"brightness 50 adds half", ScriptLayers::createBrightnessFilter(50), 0xFF000000, 0xFF808080},
      {"negative keeps alpha", ScriptLayers::createNegativeFilter(), 0x7FC80000, 0x7F37FFFF},
      {"saturation 0 is luminance", ScriptLayers::createSaturationFilter(0), 0xFFC800C8, grey},
      {"grayscale brightens", ScriptLayers::createGrayscaleFilter(), 0xFF402000, 0xFF303030},
      {"sepia", ScriptLayers::createSepiaFilter(), 0xFF000000, 0xFF1E1400},
      // A full green tint: green carries the pixel's luminance, red and blue nothing.
      {"full tint of white", ScriptLayers::createTintFilter(0x00FF00, 1), 0xFFFFFFFF, 0xFF00FF00},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filter->apply(c.in), c.out) << c.what;
}

TEST(ScriptFiltersTest, ByNameATintWithoutAmountTintsFully) {
  // The amount is left out, which must give the same matrix as passing 1.
  auto byName = call("createTintFilter", {0x336699}).as<kit::ColorMatrixFilter>();
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->matrix(), ScriptLayers::createTintFilter(0x336699, 1)->matrix());
  auto half = call("createTintFilter", {0x336699, 0.5}).as<kit::ColorMatrixFilter>();
  EXPECT_EQ(half->matrix(), ScriptLayers::createTintFilter(0x336699, 0.5)->matrix());
  // Guards against the amount being ignored by name, which would make both filters full tints.
  EXPECT_NE(half->matrix(), byName->matrix());
}

// Runs the layer operations on the base fixture's engine and scene, with one interactive layer at
// hand to contrast with the backgrounds that the tests add.
class ScriptLayersTest : public EngineActorsTest {
 protected:
  void SetUp() override {
    EngineActorsTest::SetUp();
    // The layer with ID 0 is an interactive one, with tiles and an overlay; several tests pass it
    // where a background is expected.
    layer = engine->layerStack.getLayerById(0, false);
    ASSERT_TRUE(layer);
  }
  void TearDown() override {
    // The layer is let go before the base fixture tears down, so this pointer does not keep it
    // alive past that point.
    layer = nullptr;
    EngineActorsTest::TearDown();
  }
  // Finds a layer by name and gives null when it is not a background layer, so callers assert the
  // result before using it.
  std::shared_ptr<BackgroundLayer> background(const std::string& name) {
    return std::dynamic_pointer_cast<BackgroundLayer>(engine->layerStack.getLayerByName(name, false));
  }
  // The game's backgrounds have no pictures loaded here; an image shown
  // through a scrolling display of its own can scroll.
  static void addImageBackground(const std::string& name) {
    ScriptLayers::addBackgroundFromImage(std::make_shared<kit::BitmapData>(8, 8, false, 0xFF336699), true, name, 0);
  }
  // Reads one pixel of the colour layer's drawing. The raster has its own origin, so the position
  // is shifted by it first; a point outside the raster reads as 0, fully transparent.
  uint32_t colorAt(int x, int y) {
    const auto& raster = engine->colorLayer->graphics->raster();
    const int rx = x - raster.x, ry = y - raster.y;
    // The bounds are checked while the values are still signed: a negative offset cast to size_t
    // would become a huge index.
    if (rx < 0 || ry < 0 || rx >= raster.width || ry >= raster.height) return 0;
    return raster.pixels[size_t(ry) * size_t(raster.width) + size_t(rx)];
  }

  std::shared_ptr<Layer> layer;
  // Collects the trace output, so a test can check that a refused call was reported.
  testing_support::TraceCapture traces;
};

TEST_F(ScriptLayersTest, AnAddedBackgroundTakesTheNextIDAndStaysPutUntilToldToScroll) {
  // Read before adding, since the new layer takes this ID and the next one moves on by one.
  const int32_t next = engine->layerStack.getNextLayerID();
  ScriptLayers::addBackground("Hill", "hills", 0);
  auto hills = background("hills");
  ASSERT_TRUE(hills);
  EXPECT_EQ(hills->ID, next);
  EXPECT_EQ(hills->resourceID, 14);
  // Scroll factors of 0 are what keep the new background in place.
  EXPECT_EQ(hills->scrollFactorX, 0);
  EXPECT_EQ(hills->scrollFactorY, 0);
  EXPECT_EQ(hills->alpha, 1);
  EXPECT_EQ(hills->blendMode, kit::BlendMode::Normal);
  EXPECT_FALSE(hills->customScroll);
  EXPECT_EQ(engine->master->getChildIndex(hills), 0);  // order 0: at the back
  // The layer must be in the stack's list of backgrounds as well as among the displayed children.
  EXPECT_NE(std::find(engine->layerStack.backgroundLayers.begin(), engine->layerStack.backgroundLayers.end(), hills),
            engine->layerStack.backgroundLayers.end());

  auto image = std::make_shared<kit::BitmapData>(8, 8, false, 0xFF336699);
  ScriptLayers::addBackgroundFromImage(image, true, "tiles", 1);
  auto tiled = background("tiles");
  ASSERT_TRUE(tiled);
  EXPECT_EQ(tiled->ID, next + 1);
  // A background made from a bare image has no game resource behind it, so its resource ID is -1.
  EXPECT_EQ(tiled->resourceID, -1);
  EXPECT_TRUE(tiled->getBitmap());
}

TEST_F(ScriptLayersTest, ANameThatIsNoImageBackgroundAddsOrChangesNothing) {
  // The count is taken first, so that one comparison after the three refused calls shows that none
  // of them added a layer.
  const int32_t layersBefore = engine->layerStack.getNumberOfLayers();
  ScriptLayers::addBackground("Theme", "music", 0);  // a sound
  ScriptLayers::addBackground("Nowhere", "none", 0);
  ScriptLayers::addBackgroundFromImage(nullptr, false, "empty", 0);
  EXPECT_EQ(engine->layerStack.getNumberOfLayers(), layersBefore);
  EXPECT_TRUE(traces.contains("Script.addBackground"));

  ScriptLayers::addBackground("Sky", "sky", 0);
  auto sky = background("sky");
  ASSERT_TRUE(sky);
  // The name exists but is a sound, so the sky keeps resource 13; the next change, to a real image
  // background, gives 14.
  ScriptLayers::changeBackground(sky, "Theme");
  EXPECT_EQ(sky->resourceID, 13);
  ScriptLayers::changeBackground(sky, "Hill");
  EXPECT_EQ(sky->resourceID, 14);
  ScriptLayers::changeBackground(layer, "Hill");  // not a background layer: nothing
  // This call and the next have no check after them: they have to return without failing on a
  // wrong layer or a null image.
  ScriptLayers::changeBackgroundImage(layer, std::make_shared<kit::BitmapData>(2, 2, true, 0));
  ScriptLayers::changeBackgroundImage(sky, nullptr);
}

TEST_F(ScriptLayersTest, ScrollSpeedGoesToOneBackgroundOrWithNoLayerToEveryBackground) {
  addImageBackground("a");
  addImageBackground("b");
  auto a = background("a"), b = background("b");
  // The velocities are read through the scrolling displays, so both must exist before the test
  // goes on.
  ASSERT_TRUE(a && b && a->scrollingDisplay() && b->scrollingDisplay());

  // A null layer stands for all backgrounds, so one call sets both.
  ScriptLayers::setScrollSpeedForBackground(nullptr, 3, -2);
  for (const auto& bg : {a, b}) {
    EXPECT_EQ(bg->scrollingDisplay()->xVelocity, 3);
    EXPECT_EQ(bg->scrollingDisplay()->yVelocity, -2);
  }
  // With a layer given, just that one changes: a goes to 5 and b stays at 3.
  ScriptLayers::setScrollSpeedForBackground(a, 5, 0);
  EXPECT_EQ(a->scrollingDisplay()->xVelocity, 5);
  EXPECT_EQ(b->scrollingDisplay()->xVelocity, 3);
  ScriptLayers::setScrollSpeedForBackground(layer, 9, 9);  // an interactive layer: nothing
  EXPECT_EQ(a->scrollingDisplay()->xVelocity, 5);
  EXPECT_EQ(b->scrollingDisplay()->xVelocity, 3);
}

TEST_F(ScriptLayersTest, ScrollFactorsGoToBackgroundsAndInteractiveLayers) {
  addImageBackground("a");
  auto a = background("a");
  ASSERT_TRUE(a && a->scrollingDisplay());
  ScriptLayers::setScrollFactorForLayer(a, 0.5, 0.25);
  EXPECT_EQ(a->scrollFactorX, 0.5);
  EXPECT_EQ(a->scrollFactorY, 0.25);
  // The factor has to reach the scrolling display as its parallax too, not just the layer's own
  // field.
  EXPECT_EQ(a->scrollingDisplay()->parallaxX, 0.5);
  ScriptLayers::setScrollFactorForLayer(layer, 2, 3);
  EXPECT_EQ(layer->scrollFactorX, 2);
  EXPECT_EQ(layer->scrollFactorY, 3);
  // No layer means nothing to set, here without the "all backgrounds" meaning that the scroll
  // speed gives it.
  ScriptLayers::setScrollFactorForLayer(nullptr, 1, 1);
}

TEST_F(ScriptLayersTest, BlendModesByCodeOrNameReachTheTilesOfAnInteractiveLayer) {
  // The mode is given as its numeric code here and by name further down. Both the layer and its
  // tiles are checked, since the tiles hold a blend mode of their own.
  ScriptLayers::setBlendModeForLayer(layer, Dynamic(int32_t(kit::BlendMode::Multiply)));
  EXPECT_EQ(layer->blendMode, kit::BlendMode::Multiply);
  EXPECT_EQ(layer->tiles->blendMode, kit::BlendMode::Multiply);
  call("setBlendModeForLayer", {Dynamic(layer), Dynamic("add")});
  EXPECT_EQ(layer->blendMode, kit::BlendMode::Add);
  EXPECT_EQ(layer->tiles->blendMode, kit::BlendMode::Add);

  // An unknown name, a code past the modes, a negative code and no value at all: each leaves the
  // mode as Add, set just before.
  for (const Dynamic& bad : {Dynamic("sparkle"), Dynamic(99), Dynamic(-1), Dynamic()})
    ScriptLayers::setBlendModeForLayer(layer, bad);
  EXPECT_EQ(layer->blendMode, kit::BlendMode::Add);
  EXPECT_TRUE(traces.contains("Script.setBlendModeForLayer"));
}

TEST_F(ScriptLayersTest, AColourBackgroundIsPlainAGradientOrCleared) {
  // The colour is given without alpha and drawn opaque, so it reads back with 0xFF on top. The two
  // points lie near opposite corners, to show that the whole area is filled.
  ScriptLayers::setColorBackground(0x336699);
  EXPECT_EQ(colorAt(10, 10), 0xFF336699u);
  EXPECT_EQ(colorAt(1000, 510), 0xFF336699u);

  call("setColorBackground", {0xFF0000, 0x0000FF});  // two colours: a gradient
  // Rows 0 and 519 are the two ends of a vertical gradient from red to blue. The checks leave a
  // margin, since the end rows need not hold the exact end colours.
  const uint32_t top = colorAt(10, 0), bottom = colorAt(10, 519);
  EXPECT_GT((top >> 16) & 0xFF, 0xF0u);
  EXPECT_LT(top & 0xFF, 0x10u);
  EXPECT_GT(bottom & 0xFF, 0xF0u);
  EXPECT_LT((bottom >> 16) & 0xFF, 0x10u);

  call("setColorBackground", {0x00FF00});  // by name, no second colour: plain
  // This row was blue under the gradient, so plain green here also shows that the new colour
  // replaced the earlier drawing.
  EXPECT_EQ(colorAt(10, 519), 0xFF00FF00u);

  // The first colour decides: although a second one is given, no gradient is drawn.
  ScriptLayers::setColorBackground(-2, 0x00FF00);  // transparent first: only cleared
  EXPECT_TRUE(engine->colorLayer->graphics->empty());
}

TEST_F(ScriptLayersTest, TheDrawingTargetFollowsTheChosenLayer) {
  ASSERT_TRUE(engine->g);
  ScriptLayers::setDrawingLayerToSceneLayer();
  // The target is compared by its graphics object: the scene layer draws on the engine's
  // transition layer, and an interactive layer on its overlay.
  EXPECT_EQ(engine->g->graphics, engine->transitionLayer->graphics);
  ScriptLayers::setDrawingLayer(layer);
  EXPECT_EQ(engine->g->graphics, layer->overlay->graphics);

  // Moves the target off the overlay to a known place, so that a change made by one of the next
  // calls would show.
  ScriptLayers::setDrawingLayerToSceneLayer();
  ScriptLayers::addBackground("Hill", "a", 0);
  ScriptLayers::setDrawingLayer(background("a"));  // not interactive: unchanged
  ScriptLayers::setDrawingLayer(nullptr);
  ScriptLayers::setDrawingLayerToActorLayer(nullptr);
  // One check covers the three calls above: a background, a null layer and a null actor all leave
  // the target as it was.
  EXPECT_EQ(engine->g->graphics, engine->transitionLayer->graphics);
}

TEST_F(ScriptLayersTest, TheTopMiddleAndBottomLayersAreTheEnginesIDs) {
  EXPECT_EQ(ScriptLayers::getTopLayer(), engine->layerStack.getTopLayer());
  EXPECT_EQ(ScriptLayers::getMiddleLayer(), engine->layerStack.getMiddleLayer());
  EXPECT_EQ(ScriptLayers::getBottomLayer(), engine->layerStack.getBottomLayer());
  // The ID found by name is 0, the same ID under which the fixture fetched its interactive layer.
  EXPECT_EQ(call("getTopLayer").toInt(), 0);
}

}  // namespace
