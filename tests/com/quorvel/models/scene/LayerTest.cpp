/*
 * Checks how a scene layer stacks its children, turns a camera position into offsets for itself
 * and its overlay, and notices when the camera enters another tile. Most tests build a layer
 * through the fixture's helper, feed camera values to updatePosition and read back the positions,
 * the moved flag and the remembered tile. Tile sizes, scale and pixel snapping live in
 * process-wide state, so the fixture installs its own before a test and undoes it afterwards. The
 * last two tests reach the layer through the runtime's calls by name.
 */
#include <gtest/gtest.h>

#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Class.h"
#include "runtime/Dynamic.h"

namespace {

using quorvel::settings::Config;
using quorvel::settings::EngineSettings;
using quorvel::models::scene::Layer;

class LayerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The static holds the address of a fixture member, so TearDown has to clear it before the
    // fixture is destroyed or it would dangle.
    quorvel::models::scene::LayerScreen::shown = &screen;
    savedSnap = Config::s.pixelsnap;
    EngineSettings::resetStatics();
    Config::s.pixelsnap = false;
  }
  void TearDown() override {
    quorvel::models::scene::LayerScreen::shown = nullptr;
    Config::s.pixelsnap = savedSnap;
    EngineSettings::resetStatics();
  }
  // The final null means a layer without tiles. The scroll factors are what the tests vary; the
  // other values are fixed so that they can be found again on the layer.
  static std::shared_ptr<Layer> layer(double scrollX, double scrollY) {
    return std::make_shared<Layer>(3, "Front", 2, scrollX, scrollY, 0.4, kit::BlendMode::Multiply, nullptr);
  }
  quorvel::settings::ScreenStatics screen;
  bool savedSnap = false;
};

TEST_F(LayerTest, ALayerWithoutTilesStacksItsActorsUnderItsOverlay) {
  auto l = layer(1, 1);
  ASSERT_EQ(l->numChildren(), 2);
  EXPECT_EQ(l->getChildAt(0), l->actorContainer);
  EXPECT_EQ(l->getChildAt(1), l->overlay);
  EXPECT_EQ(l->alpha, 0.4);
  EXPECT_EQ(l->blendMode, kit::BlendMode::Multiply);
  EXPECT_TRUE(l->cameraMoved) << "the first drawing pass draws the tiles";
  // The remembered tile starts at -1 on both axes, so a first update at camera 0 already changes
  // it to 0.
  EXPECT_EQ(l->cameraOldX, -1);
  EXPECT_EQ(l->cameraOldY, -1);
}

TEST_F(LayerTest, TilesLieUnderTheActorsTakeTheBlendModeAndAreClearedWithTheLayer) {
  using quorvel::models::scene::Tile;
  auto tiles = std::make_shared<quorvel::models::scene::TileLayer>(3, 32, 32, 4, 4);
  auto l = std::make_shared<Layer>(3, "Front", 2, 1, 1, 1, kit::BlendMode::Screen, tiles);
  ASSERT_EQ(l->numChildren(), 3);
  EXPECT_EQ(l->getChildAt(0), tiles);
  EXPECT_EQ(l->getChildAt(1), l->actorContainer);
  EXPECT_EQ(l->getChildAt(2), l->overlay);
  EXPECT_EQ(tiles->blendMode, kit::BlendMode::Screen);
  // The empty weak_ptr leaves the tile without a tileset, which is enough here because it is
  // stored and read back but not drawn.
  auto tile = std::make_shared<Tile>(1, -1, "", 0, std::vector<int32_t>{}, nullptr, nullptr,
                                     std::weak_ptr<quorvel::models::scene::Tileset>());
  tiles->setTileAt(1, 2, tile, false);
  ASSERT_EQ(tiles->getTileAt(1, 2), tile);
  l->clear();
  EXPECT_FALSE(tiles->getTileAt(1, 2));
  EXPECT_EQ(l->getChildAt(0), tiles) << "the tiles stay on the layer";
}

// One camera value and one factor go in on both axes, so layerX and overlayX are the expected y
// values too.
struct ScrollCase {
  bool snap;
  double factor, cameraX;
  double layerX, overlayX;
};

TEST_F(LayerTest, TheLayerScrollsAgainstTheSnappedCamera) {
  // With snapping the camera is rounded first, halves upwards: 10.5 becomes 11 and -10.5 becomes
  // -10. The layer then takes minus the truncated product with the factor, so 11 * 0.5 = 5.5 gives
  // -5. The overlay takes the whole-number camera without the factor, which at factor 1 cancels
  // the layer's own offset.
  const std::vector<ScrollCase> cases = {
      {false, 0.5, 101, -50, 101}, {true, 1, 10.5, -11, 11},  {true, 1, -10.5, 10, -10},   {false, 1, -10.5, 10, -10},
      {false, 1, 10.9, -10, 10},   {true, 0.5, 10.5, -5, 11}, {false, 0, 12345, 0, 12345}, {true, 0, -7.2, 0, -7},
  };
  for (const auto& c : cases) {
    Config::s.pixelsnap = c.snap;
    auto l = layer(c.factor, c.factor);
    l->updatePosition(c.cameraX, c.cameraX, 10);
    EXPECT_EQ(l->x, c.layerX) << "snap " << c.snap << ", factor " << c.factor << ", camera " << c.cameraX;
    EXPECT_EQ(l->y, c.layerX) << "snap " << c.snap << ", factor " << c.factor << ", camera " << c.cameraX;
    EXPECT_EQ(l->overlay->x, c.overlayX) << "snap " << c.snap << ", factor " << c.factor << ", camera " << c.cameraX;
    EXPECT_EQ(l->overlay->y, c.overlayX) << "snap " << c.snap << ", factor " << c.factor << ", camera " << c.cameraX;
  }
}

TEST_F(LayerTest, CrossingIntoAnotherTileMarksTheCameraMoved) {
  screen.sceneTileWidth = 32;
  screen.sceneTileHeight = 32;
  auto l = layer(1, 1);
  // Settles the remembered tile at column 0, row 0, so that later changes of the flag come from
  // the camera values under test.
  l->updatePosition(0, 0, 10);
  l->cameraMoved = false;  // as the drawing pass leaves it
  for (double x : {1.0, 16.0, 31.0, 31.9}) {
    l->updatePosition(x, 0, 10);
    EXPECT_FALSE(l->cameraMoved) << "camera x " << x << " is still in column 0";
  }
  // 32 / 32 = 1 is the first camera x of column 1, where 31.9 still gave 0.
  l->updatePosition(32, 0, 10);
  EXPECT_TRUE(l->cameraMoved);
  EXPECT_EQ(l->cameraOldX, 1);
  l->cameraMoved = false;
  l->updatePosition(32, 40, 10);
  EXPECT_TRUE(l->cameraMoved) << "a new row counts too";
  l->cameraMoved = false;
  // 40 / 32 and 50 / 32 both truncate to 1, the column and row already remembered.
  l->updatePosition(40, 50, 10);
  EXPECT_FALSE(l->cameraMoved) << "the flag stays as the pass left it within a tile";
}

TEST_F(LayerTest, TheTileColumnUsesTheScrolledAndScaledCamera) {
  screen.sceneTileWidth = 32;
  screen.sceneTileHeight = 32;
  EngineSettings::s.SCALE = 2;
  auto l = layer(0.5, 1);
  // A tile covers 32 * 2 = 64 pixels at this scale. The x factor of 0.5 turns 255 into 127.5,
  // which is still column 1, while y has factor 1 and reaches row 1 at exactly 64.
  l->updatePosition(255, 64, 10);
  EXPECT_EQ(l->cameraOldX, 1) << "trunc(127 / 64)";
  EXPECT_EQ(l->cameraOldY, 1);
  // One pixel further, 256 * 0.5 = 128 starts column 2, and y 63 falls back to row 0.
  l->updatePosition(256, 63, 10);
  EXPECT_EQ(l->cameraOldX, 2);
  EXPECT_EQ(l->cameraOldY, 0);
}

TEST_F(LayerTest, AFixedLayerNeverMarksTheCameraMovedAgain) {
  screen.sceneTileWidth = 32;
  screen.sceneTileHeight = 32;
  auto l = layer(0, 0);
  l->updatePosition(0, 0, 10);
  l->cameraMoved = false;
  // A factor of 0 turns any of these cameras into 0, so neither the position nor the tile can
  // change, however far the camera goes.
  for (double x : {500.0, -900.0, 1e9}) {
    l->updatePosition(x, x, 10);
    EXPECT_EQ(l->x, 0);
    EXPECT_EQ(l->y, 0);
    EXPECT_EQ(l->cameraOldX, 0);
    EXPECT_FALSE(l->cameraMoved);
  }
}

TEST_F(LayerTest, ATileSizeOfZeroOrBelowGivesTileZero) {
  // Zero would divide by zero, and -16 would give a column of -62 for camera 1000. Both have to
  // end at tile 0, so the flag stays down as well.
  for (int size : {0, -16}) {
    screen.sceneTileWidth = size;
    screen.sceneTileHeight = size;
    auto l = layer(1, 1);
    l->updatePosition(0, 0, 10);
    l->cameraMoved = false;
    l->updatePosition(1000, -1000, 10);
    EXPECT_EQ(l->cameraOldX, 0) << size;
    EXPECT_EQ(l->cameraOldY, 0) << size;
    EXPECT_FALSE(l->cameraMoved) << size;
  }
}

TEST_F(LayerTest, ClearingDropsAttachedImagesActorsAndDrawingOnly) {
  auto l = layer(1, 1);
  auto attached = std::make_shared<kit::Bitmap>();
  auto other = std::make_shared<kit::Bitmap>();
  l->addChild(attached);
  l->addChild(other);
  // Being a child is not enough for clear() to remove an image: it must also be in attachedImages,
  // which is why the second bitmap survives.
  l->attachedImages.push_back(attached);
  l->actorContainer->addChild(std::make_shared<kit::Sprite>());
  l->actorContainer->addChild(std::make_shared<kit::Sprite>());
  l->overlay->graphics->beginFill(0xFF0000);
  l->overlay->graphics->drawRect(0, 0, 5, 5);
  l->clear();
  EXPECT_TRUE(l->attachedImages.empty());
  EXPECT_EQ(attached->parent(), nullptr);
  EXPECT_EQ(other->parent(), l.get()) << "an image nobody attached stays";
  EXPECT_EQ(l->actorContainer->numChildren(), 0);
  EXPECT_TRUE(l->overlay->graphics->empty());
  EXPECT_EQ(l->numChildren(), 3);
  EXPECT_EQ(l->getChildAt(0), l->actorContainer);
}

TEST_F(LayerTest, ABlendCodeByNameOutsideTheKitsRangeIsNormal) {
  // The seventh argument is the blend mode as a plain number, and 99 has to fall back to Normal
  // instead of being stored as it is.
  const std::vector<runtime::Dynamic> args = {1, "Made", 0, 1, 1, 1, 99, runtime::Dynamic()};
  auto made = std::dynamic_pointer_cast<Layer>(Layer::staticClass().create(args));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->blendMode, kit::BlendMode::Normal);
  // The tiles argument is left out here, so creation by name also works with seven arguments.
  const std::vector<runtime::Dynamic> multiply = {1, "Made", 0, 1, 1, 1, int(kit::BlendMode::Multiply)};
  EXPECT_EQ(Layer::staticClass().create(multiply)->getField("blendMode").toInt(), int(kit::BlendMode::Multiply));
}

TEST_F(LayerTest, UpdatePositionIsReachableByName) {
  auto l = layer(0.5, 0.5);
  // Integers and doubles may be mixed in the arguments. 101 * 0.5 = 50.5 gives -50, and -3 * 0.5 =
  // -1.5 truncates towards zero, giving 1.
  l->callMethod("updatePosition", std::vector<runtime::Dynamic>{101, runtime::Dynamic(-3.0), 10});
  EXPECT_EQ(l->x, -50);
  EXPECT_EQ(l->y, 1);
  EXPECT_EQ(l->getField("layerName").toString(), "Front");
  EXPECT_EQ(l->getField("order").toInt(), 2);
}

}  // namespace
