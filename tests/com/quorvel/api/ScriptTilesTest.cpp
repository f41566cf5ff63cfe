// The script API's tile operations on the small written game's scene
// (32-pixel tiles, its default layer 0) and its tileset 20 "Ground": tile 0
// "rock" has no collision, tile 1 "sand" collision shape 1 (a square), tile
// 3 "water" collision shape 2 and two frames. Placing and removing tiles
// with their terrain actors (physics) or grid cells (no physics), the
// reads, the tile a contact touched, and showing and fading a layer.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "com/quorvel/api/ScriptLayers.h"
#include "com/quorvel/api/ScriptTiles.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "kit/display/BitmapData.h"
#include "kit/geom/Point.h"
#include "kit/tween/Actuate.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::engine::Engine;
using quorvel::settings::EngineSettings;
using quorvel::behavior::Script;
using quorvel::api::ScriptLayers;
using quorvel::api::ScriptTiles;
using quorvel::models::scene::Layer;
using quorvel::models::scene::Tileset;
using runtime::Dynamic;

constexpr int32_t GROUND = 20, ROCK = 0, SAND = 1, WATER = 3;

// Base fixture for the tile tests: it holds the running scene's layer 0 and offers two ways into
// the API, straight through ScriptTiles or by name through call(), which passes its arguments as
// Dynamic values the way a script would.
class ScriptTilesTest : public EngineActorsTest {
 protected:
  void SetUp() override {
    EngineActorsTest::SetUp();
    layer = engine->layerStack.getLayerById(0, false);
    // A fatal failure here makes gtest skip the test body, so the tests may use layer->tiles
    // without checking it again.
    ASSERT_TRUE(layer && layer->tiles);
    // The keys and positions expected below are worked out from this width, for example column 2
    // starting at x = 64.
    ASSERT_EQ(engine->scenes.scene->tileWidth, 32);
  }
  void TearDown() override {
    // The terrain actors' bodies go while the test's world is there.
    for (const auto& [key, actor] : engine->layerStack.dynamicTiles) engine->actors.removeActor(actor);
    // Emptied only after the loop, because clearing the map while it is being walked would
    // invalidate the iterator.
    engine->layerStack.dynamicTiles.clear();
    layer = nullptr;
    EngineActorsTest::TearDown();
  }
  // Looks the operation up on Script's class by its name, so these calls also test the conversion
  // of arguments and the use of defaults when trailing ones are left out.
  static Dynamic call(const char* name, std::vector<Dynamic> args = {}) {
    return Script::staticClass().callStatic(name, args);
  }
  // Hands out the tileset held in the game's resources, not a copy, so a change to one of its
  // tiles is seen by the API too. The result is null if resource 20 is not a tileset.
  static std::shared_ptr<Tileset> ground() {
    return std::dynamic_pointer_cast<Tileset>(quorvel::io::Data::get()->resources.get(GROUND));
  }
  // Looks at the body's first fixture only. The result is null without a body or a fixture, or
  // when the shape is not a polygon. The shape belongs to the fixture, so the pointer must not be
  // used once the actor's body is destroyed.
  static b2PolygonShape* fixtureShape(const quorvel::models::ActorPtr& actor) {
    b2Body* body = libraryBody(actor);
    if (!body || !body->GetFixtureList()) return nullptr;
    return dynamic_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
  }
  // Width and height of a polygon's bounds.
  static std::pair<float, float> extent(const b2PolygonShape& shape) {
    // The minimums start at the largest float and the maximums at its negative, so the first
    // vertex replaces all four whatever its sign.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (int32 i = 0; i < shape.m_count; ++i) {
      minX = std::min(minX, shape.m_vertices[i].x), maxX = std::max(maxX, shape.m_vertices[i].x);
      minY = std::min(minY, shape.m_vertices[i].y), maxY = std::max(maxY, shape.m_vertices[i].y);
    }
    return {maxX - minX, maxY - minY};
  }

  std::shared_ptr<Layer> layer;
  // Captures from the start of each test, so a test can check afterwards what was traced at any
  // point in its body.
  testing_support::TraceCapture traces;
};

// Only looks the names up and calls nothing, so it needs no engine and no scene.
TEST(ScriptTilesNamesTest, EveryOperationIsReachableByName) {
  for (const char* name : {"addTileLayer",
                           "getTileLayerAt",
                           "getTileAt",
                           "tileExistsAt",
                           "getTileIDAt",
                           "getTileColIDAt",
                           "getTilesetIDAt",
                           "getTileDataAt",
                           "tileCollisionAt",
                           "getTileForCollision",
                           "getTileDataForCollision",
                           "setTileAt",
                           "removeTileAt",
                           "createDynamicTile",
                           "getTilePosition",
                           "getTileWidth",
                           "getTileHeight",
                           "getTilesetIDByName",
                           "showTileLayer",
                           "hideTileLayer",
                           "fadeTileLayerTo",
                           "getTileLayerOpacity"})
    EXPECT_TRUE(Script::staticClass().findStaticMethod(name)) << name;
}

TEST_F(ScriptTilesTest, APlacedCollidingTileGetsOneInvisibleTerrainActorKeyedByItsCell) {
  // A baseline instead of a fixed number, since the scene may already hold bodies of its own.
  const int32 bodies = world->world().GetBodyCount();
  // The row comes before the column: this is row 1, column 2.
  ScriptTiles::setTileAt(1, 2, layer, GROUND, SAND);
  EXPECT_EQ(world->world().GetBodyCount(), bodies + 1);

  EXPECT_EQ(ScriptTiles::getTileIDAt(1, 2, layer), SAND);
  EXPECT_EQ(ScriptTiles::getTilesetIDAt(1, 2, layer), GROUND);
  EXPECT_TRUE(EngineSettings::s.tileUpdated);
  ASSERT_EQ(engine->layerStack.dynamicTiles.size(), 1u);
  // The key holds the cell's top left corner in pixels, x first, then the layer's ID: column 2 *
  // 32 = 64, row 1 * 32 = 32, layer 0.
  auto found = engine->layerStack.dynamicTiles.find("ID-64-32-0");
  ASSERT_NE(found, engine->layerStack.dynamicTiles.end());
  // A copy of the handle and not a reference into the map: the entry is replaced further down, and
  // the old actor is still examined after that.
  const auto terrain = found->second;
  EXPECT_EQ(terrain->ID, 100000000);
  EXPECT_EQ(terrain->groupID, 1);
  EXPECT_EQ(terrain->name, "Terrain");
  EXPECT_FALSE(terrain->visible);
  EXPECT_EQ(terrain->identity.layer, layer);
  EXPECT_NE(fixtureShape(terrain), nullptr);

  // Placing again over it removes the old collision first: still one actor.
  ScriptTiles::setTileAt(1, 2, layer, GROUND, WATER);
  ASSERT_EQ(engine->layerStack.dynamicTiles.size(), 1u);
  // The key stays the same because the cell does, but the actor behind it must be a new one with
  // the new tile's collision.
  EXPECT_NE(engine->layerStack.dynamicTiles.at("ID-64-32-0"), terrain);
  EXPECT_EQ(terrain->identity.layer, nullptr);  // the old actor left the scene
  EXPECT_EQ(world->world().GetBodyCount(), bodies + 1);

  ScriptTiles::removeTileAt(1, 2, layer);
  EXPECT_TRUE(engine->layerStack.dynamicTiles.empty());
  EXPECT_EQ(world->world().GetBodyCount(), bodies);
  EXPECT_FALSE(ScriptTiles::tileExistsAt(1, 2, layer));
  // An empty cell answers -1 because 0 is a real tile number, that of "rock".
  EXPECT_EQ(ScriptTiles::getTileIDAt(1, 2, layer), -1);
}

// Uses tile number 0 on purpose: the cell must count as filled, with its data readable, although
// neither a collision shape nor an actor comes with it.
TEST_F(ScriptTilesTest, ATileWithoutCollisionMakesNoActor) {
  ScriptTiles::setTileAt(0, 0, layer, GROUND, ROCK);
  EXPECT_EQ(ScriptTiles::getTileDataAt(0, 0, layer), "rock");
  EXPECT_EQ(ScriptTiles::getTileColIDAt(0, 0, layer), -1);
  EXPECT_FALSE(ScriptTiles::tileCollisionAt(0, 0, layer));
  EXPECT_TRUE(engine->layerStack.dynamicTiles.empty());
}

TEST_F(ScriptTilesTest, TheCollisionPolygonIsScaledFromA32PixelTileToTheScenesTiles) {
  // The tile size changes before the layer is added, because the new layer works out its columns
  // and rows from it. The two sides differ so that a mix-up of the axes would show.
  engine->scenes.scene->tileWidth = 64;
  engine->scenes.scene->tileHeight = 16;
  ScriptTiles::addTileLayer("Wide", 0);
  auto wide = std::dynamic_pointer_cast<Layer>(engine->layerStack.getLayerByName("Wide", false));
  ASSERT_TRUE(wide && wide->tiles);
  EXPECT_EQ(wide->tiles->numCols, 1024 / 64);
  // Whole rows only: 520 / 16 is 32.5, which integer division cuts to 32.
  EXPECT_EQ(wide->tiles->numRows, 520 / 16);

  ScriptTiles::setTileAt(3, 1, wide, GROUND, SAND);
  // Column 1 * 64 = 64 and row 3 * 16 = 48, so each axis uses its own tile size.
  auto found = engine->layerStack.dynamicTiles.find("ID-64-48-" + std::to_string(wide->ID));
  ASSERT_NE(found, engine->layerStack.dynamicTiles.end());
  auto* placed = fixtureShape(found->second);
  ASSERT_NE(placed, nullptr);
  // The model's shape is the unscaled source. Its width must grow by 64 / 32 = 2 and its height
  // shrink by 16 / 32 = 0.5.
  const auto [sourceW, sourceH] = extent(quorvel::models::GameModel::get()->shapes.at(1));
  const auto [w, h] = extent(*placed);
  EXPECT_NEAR(w, sourceW * 2, 1e-4);
  EXPECT_NEAR(h, sourceH * 0.5, 1e-4);
}

TEST_F(ScriptTilesTest, WithoutPhysicsACollidingTileMarksTheGridCellAndMakesNoActor) {
  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  // The layer was fetched in SetUp, before physics was turned off, so the test gives it a grid
  // itself, with the scene's size and 32-pixel cells.
  layer->tiles->grid = std::make_shared<quorvel::physics::collision::Grid>(1024, 520, 32, 32);
  ScriptTiles::setTileAt(1, 2, layer, GROUND, SAND);
  EXPECT_TRUE(layer->tiles->grid->getTile(2, 1));  // the grid takes the column first
  // The mirrored cell must stay clear. Row 1, column 2 is off the diagonal, so swapped indices
  // could not pass unnoticed.
  EXPECT_FALSE(layer->tiles->grid->getTile(1, 2));
  EXPECT_TRUE(engine->layerStack.dynamicTiles.empty());

  ScriptTiles::removeTileAt(1, 2, layer);
  EXPECT_FALSE(layer->tiles->grid->getTile(2, 1));
  EXPECT_FALSE(ScriptTiles::tileExistsAt(1, 2, layer));
}

TEST_F(ScriptTilesTest, AnAnimatedTileWithLoadedFramesIsRegisteredOnce) {
  auto water = ground()->tileAt(WATER);
  ASSERT_TRUE(water && water->isAnimated());
  // Room for the two frames side by side, 32 pixels each. The frames must be loaded for the tile
  // to be registered.
  water->pixels = std::make_shared<kit::BitmapData>(64, 32, true, 0);
  // Starts without a list, so the first placement has to create one.
  engine->layerStack.animatedTiles = nullptr;

  ScriptTiles::setTileAt(0, 0, layer, GROUND, WATER);
  ScriptTiles::setTileAt(0, 1, layer, GROUND, WATER);
  ASSERT_TRUE(engine->layerStack.animatedTiles);
  // Both cells show the same Tile object, so one entry serves them both; a second would list the
  // same tile twice.
  EXPECT_EQ(std::count(engine->layerStack.animatedTiles->begin(), engine->layerStack.animatedTiles->end(), water), 1);

  // A one-frame tile is not animated.
  ScriptTiles::setTileAt(0, 2, layer, GROUND, SAND);
  EXPECT_EQ(engine->layerStack.animatedTiles->size(), 1u);
}

TEST_F(ScriptTilesTest, PlacingOutsideTheLayerOrWithAnUnknownTilePlacesNothing) {
  struct Case {
    int32_t row, col, tileset, tile;
  };
  // The first three cases miss the layer: a negative row, column 32 where 1024 / 32 leaves 0 to
  // 31, and row 17 where 520 pixels end within row 16. The others name a valid cell but no usable
  // tile.
  for (const Case c : {Case{-1, 0, GROUND, SAND}, Case{0, 32, GROUND, SAND}, Case{17, 0, GROUND, SAND},
                       Case{0, 0, GROUND, 7}, Case{0, 0, 999, SAND}, Case{0, 0, 10, SAND}}) {
    ScriptTiles::setTileAt(c.row, c.col, layer, c.tileset, c.tile);
    // The read uses the same row and column as the placement, so it also shows that reading
    // outside the layer answers -1 instead of failing.
    EXPECT_EQ(ScriptTiles::getTileIDAt(c.row, c.col, layer), -1) << c.row << "," << c.col << " " << c.tile;
    EXPECT_TRUE(engine->layerStack.dynamicTiles.empty()) << c.row << "," << c.col << " " << c.tile;
  }
  // An unknown tile empties a cell that had one, collision and all.
  ScriptTiles::setTileAt(0, 0, layer, GROUND, SAND);
  // A tile number that cannot be placed does not leave the cell as it was: the earlier tile goes
  // all the same.
  ScriptTiles::setTileAt(0, 0, layer, GROUND, 7);
  EXPECT_FALSE(ScriptTiles::tileExistsAt(0, 0, layer));
  EXPECT_TRUE(engine->layerStack.dynamicTiles.empty());
}

TEST_F(ScriptTilesTest, ReadsOfNoLayerABackgroundOrAnEmptyCellAnswerEmptyValues) {
  auto background =
      std::make_shared<quorvel::models::scene::layers::RegularLayer>(9, "plain", 0, 0, 0, 1, kit::BlendMode::Normal);
  // The real layer stands last and its cell 0, 0 is empty, so all three inputs must give the same
  // answers.
  for (const auto& l : std::vector<ScriptLayers::RegularLayerArg>{nullptr, background, layer}) {
    EXPECT_EQ(ScriptTiles::getTileAt(0, 0, l), nullptr);
    EXPECT_FALSE(ScriptTiles::tileExistsAt(0, 0, l));
    EXPECT_EQ(ScriptTiles::getTileIDAt(0, 0, l), -1);
    EXPECT_EQ(ScriptTiles::getTileColIDAt(0, 0, l), -1);
    EXPECT_EQ(ScriptTiles::getTilesetIDAt(0, 0, l), -1);
    EXPECT_EQ(ScriptTiles::getTileDataAt(0, 0, l), "");
    // The real layer is swapped for null here, as placing a tile on it would fill the cell that
    // has to stay empty.
    ScriptTiles::setTileAt(0, 0, l == layer ? nullptr : l, GROUND, SAND);  // ignored
    // For the real layer this removes from a cell that is already empty, which must do no harm.
    ScriptTiles::removeTileAt(0, 0, l);
  }
  EXPECT_EQ(ScriptTiles::getTileLayerAt(background), nullptr);
  EXPECT_EQ(ScriptTiles::getTileLayerAt(layer), layer->tiles);
}

TEST_F(ScriptTilesTest, TileCollisionAtWithNoLayerLooksAtEveryInteractiveLayer) {
  ScriptTiles::addTileLayer("Second", 0);
  auto second = engine->layerStack.getLayerByName("Second", false);
  ScriptTiles::setTileAt(2, 3, second, GROUND, SAND);
  ScriptTiles::setTileAt(2, 4, layer, GROUND, ROCK);
  EXPECT_TRUE(ScriptTiles::tileCollisionAt(2, 3, nullptr));
  // Naming a layer limits the search to it, so the sand on the second layer is not seen.
  EXPECT_FALSE(ScriptTiles::tileCollisionAt(2, 3, layer));
  EXPECT_FALSE(ScriptTiles::tileCollisionAt(2, 4, nullptr));  // a tile, but no collision
  EXPECT_FALSE(ScriptTiles::tileCollisionAt(5, 5, nullptr));
}

TEST_F(ScriptTilesTest, TilePositionsFloorByTheTileSize) {
  // Unlike the width of 32, so each result shows which size was used.
  engine->scenes.scene->tileHeight = 20;
  struct Case {
    int32_t axis;
    double position;
    int32_t cell;
  };
  // Axis 0 divides by the width: 95 / 32 = 2.97 gives 2, and -1 gives -1 where cutting off the
  // fraction would give 0. Axis 1 divides by the height: 95 / 20 = 4.75 gives 4. Axis 7 uses the
  // height as well, as 40 / 20 = 2 while 40 / 32 would give 1. NaN answers 0.
  for (const Case c : {Case{0, 95, 2}, Case{0, 96, 3}, Case{0, -1, -1}, Case{0, -33, -2}, Case{1, 95, 4},
                       Case{7, 40, 2}, Case{0, std::numeric_limits<double>::quiet_NaN(), 0}})
    EXPECT_EQ(ScriptTiles::getTilePosition(c.axis, c.position), c.cell) << c.axis << " " << c.position;
  engine->scenes.scene->tileWidth = 0;  // no cells, and no division by zero
  EXPECT_EQ(ScriptTiles::getTilePosition(0, 95), 0);
  EXPECT_EQ(ScriptTiles::getTileWidth(), 0);
  EXPECT_EQ(ScriptTiles::getTileHeight(), 20);
}

TEST_F(ScriptTilesTest, AContactOnATilesLeftOrTopEdgeFindsTheTileBeyondIt) {
  ScriptTiles::setTileAt(0, 0, layer, GROUND, SAND);
  ScriptTiles::setTileAt(0, 1, layer, GROUND, WATER);
  ScriptTiles::setTileAt(1, 1, layer, GROUND, WATER);
  auto sand = ground()->tileAt(SAND), water = ground()->tileAt(WATER);
  // Contact points are in physics units. The cases are written in pixels and divided by this
  // scale, so they hold whatever its value.
  const double p = quorvel::settings::EngineSettings::s.physicsScale;
  auto collision = std::make_shared<quorvel::models::actor::Collision>();
  struct Case {
    bool thisSide;
    double x, y, normalX, normalY;
    std::shared_ptr<quorvel::models::scene::Tile> expected;
  };
  // A point at x = 32 lies exactly between columns 0 and 1, and dividing by 32 alone would pick
  // column 1. The normal settles it: pointing left it selects column 0, the sand. At (5, 32) the
  // upward normal likewise selects row 0, where row 1 would give nothing.
  const Case cases[] = {
      {false, 32, 10, -1, 0, sand},                                  // on the left edge of column 1, pointing left
      {false, 32, 10, 1, 0, water},                                  // the same point, pointing right
      {true, 32, 10, 1, 0, sand},                                    // measured on this side: the normal turns round
      {false, 40, 32, 0, -1, water},                                 // the top edge of row 1 finds row 0, column 1
      {false, 5, 32, 0, -1, sand},   {false, 5, 40, 0, 1, nullptr},  // row 1, column 0 holds no tile
  };
  for (const Case& c : cases) {
    collision->thisCollidedWithTile = c.thisSide;
    // Exactly one side is marked as the tile in each case, and that side decides whether the
    // normal is read as given or reversed.
    collision->otherCollidedWithTile = !c.thisSide;
    auto point =
        std::make_shared<quorvel::models::actor::CollisionPoint>(c.x / p, c.y / p, c.normalX / p, c.normalY / p);
    EXPECT_EQ(ScriptTiles::getTileForCollision(collision, point), c.expected) << c.x << "," << c.y;
  }
  auto point = std::make_shared<quorvel::models::actor::CollisionPoint>(32 / p, 10 / p, -1 / p, 0);
  EXPECT_EQ(ScriptTiles::getTileDataForCollision(collision, point), "sand");
  // With neither side marked as a tile there is nothing to look up, even though the point itself
  // lies on one.
  collision->thisCollidedWithTile = collision->otherCollidedWithTile = false;
  EXPECT_EQ(ScriptTiles::getTileForCollision(collision, point), nullptr);
  EXPECT_EQ(ScriptTiles::getTileDataForCollision(collision, point), "");
  EXPECT_EQ(ScriptTiles::getTileForCollision(nullptr, point), nullptr);
}

TEST_F(ScriptTilesTest, TilesetsAreFoundByNameOnly) {
  EXPECT_EQ(ScriptTiles::getTilesetIDByName("Ground"), GROUND);
  // The name exists among the resources but not as a tileset, so a match on the name alone is not
  // enough.
  EXPECT_EQ(ScriptTiles::getTilesetIDByName("Theme"), -1);  // a sound
  EXPECT_EQ(ScriptTiles::getTilesetIDByName("Nothing"), -1);
}

TEST_F(ScriptTilesTest, ShowHideAndFadeActOnTheWholeLayerAndOpacityIsAPercentage) {
  ScriptTiles::hideTileLayer(layer);
  // The API reports 0 to 100 while the layer's own alpha runs from 0 to 1.
  EXPECT_DOUBLE_EQ(ScriptTiles::getTileLayerOpacity(layer), 0);
  EXPECT_DOUBLE_EQ(layer->alpha, 0);
  ScriptTiles::showTileLayer(layer);
  EXPECT_DOUBLE_EQ(ScriptTiles::getTileLayerOpacity(layer), 100);

  double seconds = 0;
  // Replaces the tween clock, so time moves only when the test sets the variable and no real
  // waiting is needed.
  kit::SimpleActuator::getTime = [&seconds] { return seconds; };  // the fixture's tear-down restores it
  // The target is a fraction, not a percentage: fade to 0.25 over 2 seconds.
  call("fadeTileLayerTo", {Dynamic(layer), 0.25, 2.0});
  seconds = 1;
  kit::Actuate::update();
  // From 100 towards 25 is a drop of 75. After 1 of 2 seconds half of it is done: 100 - 37.5 =
  // 62.5.
  EXPECT_NEAR(ScriptTiles::getTileLayerOpacity(layer), 62.5, 1e-6);  // halfway, linear
  seconds = 2;
  kit::Actuate::update();
  EXPECT_NEAR(ScriptTiles::getTileLayerOpacity(layer), 25, 1e-6);

  // No duration: straight to the value.
  call("fadeTileLayerTo", {Dynamic(layer), 0.5});
  kit::Actuate::update();
  EXPECT_NEAR(ScriptTiles::getTileLayerOpacity(layer), 50, 1e-6);

  // A null layer reads as opacity 0, and hiding or fading it is ignored.
  EXPECT_EQ(ScriptTiles::getTileLayerOpacity(nullptr), 0);
  ScriptTiles::hideTileLayer(nullptr);
  ScriptTiles::fadeTileLayerTo(nullptr, 1);
}

TEST_F(ScriptTilesTest, ByNameTheCellOperationsTakeTheLayerObject) {
  call("setTileAt", {1, 2, Dynamic(layer), GROUND, SAND});
  EXPECT_EQ(call("getTileIDAt", {1, 2, Dynamic(layer)}).toInt(), SAND);
  EXPECT_EQ(call("getTileDataAt", {1, 2, Dynamic(layer)}).toString(), "sand");
  // An empty Dynamic arrives as no layer, which searches the interactive layers and finds the sand
  // on layer 0.
  EXPECT_TRUE(call("tileCollisionAt", {1, 2, Dynamic()}).toBool());
  EXPECT_EQ(engine->layerStack.dynamicTiles.size(), 1u);
  call("removeTileAt", {1, 2, Dynamic(layer)});
  EXPECT_FALSE(call("tileExistsAt", {1, 2, Dynamic(layer)}).toBool());
  EXPECT_TRUE(engine->layerStack.dynamicTiles.empty());
  EXPECT_EQ(call("getTilePosition", {0, 95.0}).toInt(), 2);
  EXPECT_EQ(call("getTileWidth").toInt(), 32);
}

TEST_F(ScriptTilesTest, ByNameADynamicTileTakesItsPolygonAsPointsAndRefusesAnyOtherShape) {
  auto pt = [](double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); };
  // After the polygon come x, y, the layer's ID, the width and the height. The position is used as
  // it stands, giving the key "ID-96-64-0".
  auto made = call("createDynamicTile",
                   {Dynamic::array({pt(0, 0), pt(3.2, 0), pt(3.2, 3.2), pt(0, 3.2)}), 96.0, 64.0, 0, 32.0, 32.0});
  ASSERT_TRUE(made.isObject());
  EXPECT_EQ(engine->layerStack.dynamicTiles.count("ID-96-64-0"), 1u);

  // Null, a number, too few points for a polygon, and three points on one line, which enclose no
  // area.
  for (const Dynamic& bad :
       {Dynamic(), Dynamic(3), Dynamic::array({pt(0, 0), pt(1, 0)}), Dynamic::array({pt(0, 0), pt(1, 0), pt(2, 0)})}) {
    EXPECT_TRUE(call("createDynamicTile", {bad, 0.0, 0.0, 0, 32.0, 32.0}).isNull());
  }
  // Still only the tile made above: a refused shape must not leave an entry behind.
  EXPECT_EQ(engine->layerStack.dynamicTiles.size(), 1u);
  EXPECT_TRUE(traces.contains("Script.createDynamicTile"));
}

TEST(ScriptTilesKeyTest, KeysWriteWholeNumbersWithoutAFraction) {
  EXPECT_EQ(ScriptTiles::dynamicTileKey(64, 32, 2), "ID-64-32-2");
  // The minus sign follows the separator, so a negative position gives two dashes in a row.
  // Positions left of or above the scene keep keys of their own.
  EXPECT_EQ(ScriptTiles::dynamicTileKey(0, -32, 0), "ID-0--32-0");
  // A fraction that is really there is kept, so positions within the same pixel do not share a
  // key.
  EXPECT_EQ(ScriptTiles::dynamicTileKey(1.5, 0, 1), "ID-1.5-0-1");
}

}  // namespace
