// The script API's operations on tiles and tile layers: reading cells,
// placing and removing tiles together with their collision (a terrain
// actor per tile, or a solid cell of the layer's grid when physics is
// off), finding the tile a contact touched, and showing, hiding or fading
// a whole layer.
#include "com/quorvel/api/ScriptTiles.h"

#include "com/quorvel/api/ScriptLayers.h"
#include "com/quorvel/behavior/Script.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <box2d/box2d.h>

#include "com/quorvel/api/ScriptArgs.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/physics/PolygonFit.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "kit/geom/Point.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using models::scene::Layer;
using models::scene::Tile;
using models::scene::TileLayer;
using models::scene::Tileset;
using runtime::Dynamic;

namespace {

// Collision shapes are made for tiles of this many pixels a side.
constexpr double SHAPE_TILE_SIZE = 32;
// Group ID that createDynamicTile gives each terrain actor it makes.
constexpr int32_t TERRAIN_GROUP = 1;

using script_args::currentScene;

// Shared lookup behind the cell readers. The result is null both for a layer without tiles and for
// an empty cell, so callers test a single pointer and need no layer check of their own.
ScriptTiles::TileArg tileIn(int32_t row, int32_t col, const ScriptLayers::RegularLayerArg& layer) {
  auto tiles = ScriptTiles::getTileLayerAt(layer);
  return tiles ? tiles->getTileAt(row, col) : nullptr;
}

// An ID of 0 is a real collision shape; only negative IDs mean the tile has none.
bool hasCollision(const Tile& tile) { return tile.collisionID >= 0; }

// The cell index of a pixel position; 0 for a tile size that makes no cells.
int32_t cellOf(double position, int32_t tileSize) {
  // Rounds down rather than toward zero. With 32-pixel tiles, 70 gives 2.19 and so cell 2, while
  // -1 gives cell -1, outside the layer, where truncation would wrongly report cell 0.
  return tileSize > 0 ? runtime::floorToInt(position / tileSize) : 0;
}

// The tile's collision polygon, scaled from the 32-pixel tile it was made
// for to the scene's tiles; none (traced) when the game has no shape of
// that ID or the scaled outline is degenerate.
std::optional<b2PolygonShape> scaledShape(const Tile& tile, int32_t tileWidth, int32_t tileHeight) {
  // Without a model, or with an ID the model doesn't hold, the caller still gets an answer it can
  // act on: setTileAt keeps the tile in its cell and only skips the collision.
  auto model = models::GameModel::get();
  if (!model || model->shapes.count(tile.collisionID) == 0) {
    runtime::trace(Dynamic("Script.setTileAt: no collision shape " + std::to_string(tile.collisionID) + " for tile " +
                           std::to_string(tile.tileID)));
    return std::nullopt;
  }
  const b2PolygonShape& source = model->shapes.at(tile.collisionID);
  // The divisor is a double, so 48-pixel tiles scale by 1.5 and not by 1. Each axis has its own
  // factor: a tile 64 wide and 16 high stretches the outline by 2 across and 0.5 down.
  const float sx = float(tileWidth / SHAPE_TILE_SIZE), sy = float(tileHeight / SHAPE_TILE_SIZE);
  std::vector<b2Vec2> points;
  for (int32 i = 0; i < source.m_count; ++i)
    points.emplace_back(source.m_vertices[i].x * sx, source.m_vertices[i].y * sy);
  // Set recomputes the normals and the centroid that a plain scaling of
  // the vertices would leave wrong.
  b2PolygonShape scaled;
  // Must come before Set, because Box2D asserts on outlines it can't turn into a polygon instead
  // of reporting them.
  if (!physics::fitsPhysicsPolygon(points)) {
    runtime::trace(Dynamic("Script.setTileAt: collision shape " + std::to_string(tile.collisionID) +
                           " has no area at this tile size"));
    return std::nullopt;
  }
  scaled.Set(points.data(), int32(points.size()));
  return scaled;
}

// A polygon as a script gives one: an array of points in physics units.
std::optional<b2PolygonShape> polygonOf(const Dynamic& value) {
  // Items that aren't points are skipped and don't reject the array, so four points and a stray
  // number still make a four-point polygon. A value that is no array leaves the list empty for the
  // fit test to judge.
  std::vector<b2Vec2> points;
  if (value.isArray())
    for (const auto& item : value.asArray().items)
      if (auto p = item.isObject() ? item.as<kit::Point>() : nullptr) points.emplace_back(float(p->x), float(p->y));
  if (!physics::fitsPhysicsPolygon(points)) return std::nullopt;
  b2PolygonShape shape;
  shape.Set(points.data(), int32(points.size()));
  return shape;
}

// Writes whole coordinates without a fraction, so 96.0 becomes "96" in a tile key whichever caller
// computed it. The 9.0e15 limit stays below 2^53, up to which doubles hold each integer exactly,
// and keeps the cast to int64_t in range. NaN and infinity fail the first test and take the float
// path.
std::string wholeOrFloat(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9.0e15) return std::to_string(int64_t(v));
  return runtime::floatToString(v);
}

}  // namespace

void ScriptTiles::addTileLayer(const std::string& layerName, int32_t order) {
  auto e = Script::s.engine.lock();
  auto scene = e ? e->scenes.scene : nullptr;
  if (!scene) return;
  // Integer division drops a partial tile: a scene 1000 pixels wide with 32-pixel tiles gets 31
  // columns, and the last 8 pixels have no cell. A tile size of 0 gives no columns instead of a
  // division by zero.
  const int32_t numCols = scene->tileWidth > 0 ? scene->sceneWidth / scene->tileWidth : 0;
  const int32_t numRows = scene->tileHeight > 0 ? scene->sceneHeight / scene->tileHeight : 0;
  // The tile layer and the layer wrapping it share this one ID. Terrain actor keys are built from
  // the wrapping layer's ID.
  const int32_t id = e->layerStack.getNextLayerID();
  auto tiles = std::make_shared<TileLayer>(id, scene->tileWidth, scene->tileHeight, numCols, numRows);
  tiles->scene = scene;
  tiles->name = layerName;
  auto layer = std::make_shared<Layer>(id, layerName, order, 1, 1, 1, kit::BlendMode::Normal, tiles);
  e->layerStack.insertLayer(layer, order);
}

// The cast gives null for a null layer as well as for a regular layer of another kind, which is
// why the other operations can pass on whatever layer a script hands them.
ScriptTiles::TileLayerArg ScriptTiles::getTileLayerAt(const RegularLayerArg& layer) {
  auto interactive = std::dynamic_pointer_cast<Layer>(layer);
  return interactive ? interactive->tiles : nullptr;
}

ScriptTiles::TileArg ScriptTiles::getTileAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  return tileIn(row, col, layer);
}

bool ScriptTiles::tileExistsAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  return tileIn(row, col, layer) != nullptr;
}

int32_t ScriptTiles::getTileIDAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  auto tile = tileIn(row, col, layer);
  return tile ? tile->tileID : -1;
}

// A tile without collision can also read as -1, so this can't tell it from an empty cell;
// tileExistsAt can.
int32_t ScriptTiles::getTileColIDAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  auto tile = tileIn(row, col, layer);
  return tile ? tile->collisionID : -1;
}

// The tile holds its tileset weakly. If the tileset is gone, the tile reads as -1, just like an
// empty cell.
int32_t ScriptTiles::getTilesetIDAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  auto tile = tileIn(row, col, layer);
  auto tileset = tile ? tile->parent.lock() : nullptr;
  return tileset ? tileset->ID : -1;
}

std::string ScriptTiles::getTileDataAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  auto tile = tileIn(row, col, layer);
  return tile ? tile->metadata : "";
}

bool ScriptTiles::tileCollisionAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  // A given layer settles the answer alone, even when it has no tiles; the search through the
  // interactive layers runs only for a null layer.
  if (layer) {
    auto tile = tileIn(row, col, layer);
    return tile && hasCollision(*tile);
  }
  auto e = Script::s.engine.lock();
  if (!e) return false;
  for (const auto& interactive : e->layerStack.interactiveLayers)
    if (auto tile = tileIn(row, col, interactive); tile && hasCollision(*tile)) return true;
  return false;
}

ScriptTiles::TileArg ScriptTiles::getTileForCollision(const std::shared_ptr<models::actor::Collision>& collision,
                                                      const std::shared_ptr<models::actor::CollisionPoint>& point) {
  // The contact is turned from physics units into whole pixels, moved across a tile edge if its
  // normal calls for it, and mapped to a cell. That cell is then looked up in the interactive
  // layers.
  if (!collision || !point) return nullptr;
  if (!collision->thisCollidedWithTile && !collision->otherCollidedWithTile) return nullptr;
  auto e = Script::s.engine.lock();
  if (!e || !e->scenes.scene) return nullptr;
  // Adding 0.5 before flooring rounds to the nearest pixel. A contact computed at 95.98 becomes
  // 96, so the edge tests below recognise it as lying on a 32-pixel tile boundary.
  auto toPixels = [](double v) { return runtime::floorToInt(engine::Engine::toPixelUnits(v) + 0.5); };
  // Only the signs of the normal matter below. A component under half a pixel after conversion
  // rounds to 0, so a nearly straight normal doesn't move the point sideways.
  int32_t normalX = toPixels(point->normalX), normalY = toPixels(point->normalY);
  int32_t x = toPixels(point->x), y = toPixels(point->y);
  // The normal points away from the side it was measured on.
  if (collision->thisCollidedWithTile) {
    normalX = -normalX;
    normalY = -normalY;
  }
  const int32_t tileWidth = e->scenes.scene->tileWidth, tileHeight = e->scenes.scene->tileHeight;
  // A contact on a tile's left or top edge belongs to the tile beyond it.
  if (normalX < 0 && tileWidth > 0 && x % tileWidth == 0) x -= 1;
  // With 32-pixel tiles, y = 96 is the line between rows 2 and 3. A negative normal moves it to 95
  // and so to row 2; otherwise it stays in row 3. Both axes can move at a corner.
  if (normalY < 0 && tileHeight > 0 && y % tileHeight == 0) y -= 1;
  const int32_t col = getTilePosition(0, x), row = getTilePosition(1, y);
  // The first layer in list order with a colliding tile in the cell wins; tiles without collision
  // are passed over, so one lying in an earlier layer doesn't hide the match.
  for (const auto& layer : e->layerStack.interactiveLayers)
    if (auto tile = tileIn(row, col, layer); tile && hasCollision(*tile)) return tile;
  return nullptr;
}

std::string ScriptTiles::getTileDataForCollision(const std::shared_ptr<models::actor::Collision>& collision,
                                                 const std::shared_ptr<models::actor::CollisionPoint>& point) {
  auto tile = getTileForCollision(collision, point);
  return tile ? tile->metadata : "";
}

void ScriptTiles::setTileAt(int32_t row, int32_t col, const RegularLayerArg& layer, int32_t tilesetID, int32_t tileID) {
  auto tiles = getTileLayerAt(layer);
  if (!tiles) return;
  // Has to run while the old tile is still in the cell: removeTileAt reads that tile's collisionID
  // to decide whether there is an actor or grid cell to clear.
  removeTileAt(row, col, layer);

  auto data = io::Data::get();
  // A resource of another type under this ID casts to null and is treated like a missing tileset.
  auto tileset = data ? std::dynamic_pointer_cast<Tileset>(data->resources.get(tilesetID)) : nullptr;
  if (!tileset) runtime::trace(Dynamic("Script.setTileAt: no tileset " + std::to_string(tilesetID)));
  auto tile = tileset ? tileset->tileAt(tileID) : nullptr;
  // Runs even when the tile is null, so an unknown tileset leaves the cell empty and not with its
  // previous tile.
  tiles->setTileAt(row, col, tile);
  settings::EngineSettings::s.tileUpdated = true;
  // A cell outside the layer takes no tile, so it gets no collision either.
  if (!tile || tiles->getTileAt(row, col) != tile) return;

  auto e = Script::s.engine.lock();
  // Only tiles with pixels and more than one frame duration are listed as animated. The list is
  // made on first use, and the search keeps a tile placed in several cells from being entered
  // twice.
  if (e && tile->pixels && tile->durations.size() > 1) {
    if (!e->layerStack.animatedTiles) e->layerStack.animatedTiles = std::make_shared<engine::EngineLayers::TileList>();
    auto& animated = *e->layerStack.animatedTiles;
    if (std::find(animated.begin(), animated.end(), tile) == animated.end()) animated.push_back(tile);
  }
  if (!hasCollision(*tile)) return;
  // The layer's own tile size, not the scene's. removeTileAt multiplies by the same fields, and
  // the two must agree or the actor's key won't be found again.
  const int32_t tileWidth = tiles->tileWidth, tileHeight = tiles->tileHeight;
  auto shape = scaledShape(*tile, tileWidth, tileHeight);
  if (!shape) return;
  if (settings::EngineSettings::s.NO_PHYSICS) {
    // The grid takes the column first, the tile layer the row first.
    if (tiles->grid) tiles->grid->setTile(col, row, true);
  } else {
    // Row 2, column 3 of 32-pixel tiles on layer 5 puts the actor at (96, 64) under the key
    // "ID-96-64-5".
    createDynamicTile(*shape, double(col) * tileWidth, double(row) * tileHeight, layer->ID, tileWidth, tileHeight);
  }
}

void ScriptTiles::removeTileAt(int32_t row, int32_t col, const RegularLayerArg& layer) {
  auto tiles = getTileLayerAt(layer);
  auto tile = tiles ? tiles->getTileAt(row, col) : nullptr;
  if (!tile) return;
  if (hasCollision(*tile)) {
    // Follows the same switch as setTileAt, so collision is undone by the mechanism that made it
    // as long as the switch hasn't changed in between.
    if (settings::EngineSettings::s.NO_PHYSICS) {
      if (tiles->grid) tiles->grid->clearTile(col, row);
    } else if (auto e = Script::s.engine.lock()) {
      const auto key = dynamicTileKey(double(col) * tiles->tileWidth, double(row) * tiles->tileHeight, layer->ID);
      if (auto found = e->layerStack.dynamicTiles.find(key); found != e->layerStack.dynamicTiles.end()) {
        // Copied out first because erasing invalidates the iterator; the copy also keeps the actor
        // alive until removeActor has been called.
        auto actor = found->second;
        e->layerStack.dynamicTiles.erase(found);
        e->actors.removeActor(actor);
      }
    }
  }
  tiles->setTileAt(row, col, nullptr);
  settings::EngineSettings::s.tileUpdated = true;
}

Script::ActorArg ScriptTiles::createDynamicTile(const b2PolygonShape& shape, double x, double y, int32_t layerID,
                                                double width, double height) {
  auto e = Script::s.engine.lock();
  if (!e) return nullptr;
  const auto key = dynamicTileKey(x, y, layerID);
  // One actor a cell: one already there would be left in the world with
  // nothing to remove it by.
  if (auto found = e->layerStack.dynamicTiles.find(key); found != e->layerStack.dynamicTiles.end()) {
    auto old = found->second;
    e->layerStack.dynamicTiles.erase(found);
    e->actors.removeActor(old);
  }
  models::ActorSetup setup;
  setup.engine = models::ActorEngine::current();
  setup.ID = engine::EngineActors::NEXT_FREE_ID;
  setup.groupID = TERRAIN_GROUP;
  setup.x = x;
  setup.y = y;
  setup.layerID = layerID;
  setup.width = width;
  setup.height = height;
  setup.behaviorValues = Dynamic::stringMap();
  setup.isStationary = true;
  // The shape is copied into shared ownership, since the caller's polygon may be a local that ends
  // with the call, as in setTileAt.
  setup.shape.shapes = {std::make_shared<b2PolygonShape>(shape)};
  auto actor = models::Actor::create(setup);
  actor->name = "Terrain";
  actor->core.typeID = -1;
  actor->visible = false;
  // This entry is how removeTileAt finds the actor. A script may place one off the cell corners,
  // at x = 10.5 for example; no cell's key matches it then, and removing a tile leaves it alone.
  e->layerStack.dynamicTiles[key] = actor;
  return actor;
}

std::string ScriptTiles::dynamicTileKey(double x, double y, int32_t layerID) {
  return "ID-" + wholeOrFloat(x) + "-" + wholeOrFloat(y) + "-" + std::to_string(layerID);
}

// Measures with the scene's tile size, and gives 0 without a scene.
int32_t ScriptTiles::getTilePosition(int32_t axis, double position) {
  auto scene = currentScene();
  if (!scene) return 0;
  return cellOf(position, axis == 0 ? scene->tileWidth : scene->tileHeight);
}

int32_t ScriptTiles::getTileWidth() {
  auto scene = currentScene();
  return scene ? scene->tileWidth : 0;
}

int32_t ScriptTiles::getTileHeight() {
  auto scene = currentScene();
  return scene ? scene->tileHeight : 0;
}

// An unknown name and a resource that is no tileset both give -1.
int32_t ScriptTiles::getTilesetIDByName(const std::string& tilesetName) {
  auto data = io::Data::get();
  auto tileset = data ? std::dynamic_pointer_cast<Tileset>(data->resourceMap.get(tilesetName)) : nullptr;
  return tileset ? tileset->ID : -1;
}

void ScriptTiles::showTileLayer(const RegularLayerArg& layer) {
  if (layer) layer->alpha = 1;
}

// Changes the alpha alone. Tiles, terrain actors and grid cells stay, so tileCollisionAt answers
// the same for a hidden layer.
void ScriptTiles::hideTileLayer(const RegularLayerArg& layer) {
  if (layer) layer->alpha = 0;
}

void ScriptTiles::fadeTileLayerTo(const RegularLayerArg& layer, double alpha, double duration, const Dynamic& easing) {
  if (!layer) return;
  // A value that is no easing object is not an error; it falls back to linear.
  kit::EasingPtr ease = easing.isObject() ? std::dynamic_pointer_cast<kit::Easing>(easing.asObject()) : nullptr;
  if (!ease) ease = kit::Linear::easeNone();
  Dynamic properties = Dynamic::stringMap();
  properties.set("alpha", alpha);
  kit::Actuate::tween(Dynamic(layer), duration, properties, true)->ease(ease);
}

// A layer faded to 0.25 reads as 25 here, so the result must be divided by 100 before going back
// to fadeTileLayerTo. A null layer reads as 0, like a hidden one.
double ScriptTiles::getTileLayerOpacity(const RegularLayerArg& layer) { return layer ? layer->alpha * 100 : 0; }

void ScriptTiles::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("addTileLayer", &ScriptTiles::addTileLayer)
      .staticMethod("getTileLayerAt", &ScriptTiles::getTileLayerAt)
      .staticMethod("getTileAt", &ScriptTiles::getTileAt)
      .staticMethod("tileExistsAt", &ScriptTiles::tileExistsAt)
      .staticMethod("getTileIDAt", &ScriptTiles::getTileIDAt)
      .staticMethod("getTileColIDAt", &ScriptTiles::getTileColIDAt)
      .staticMethod("getTilesetIDAt", &ScriptTiles::getTilesetIDAt)
      .staticMethod("getTileDataAt", &ScriptTiles::getTileDataAt)
      .staticMethod("tileCollisionAt", &ScriptTiles::tileCollisionAt)
      .staticMethod("getTileForCollision", &ScriptTiles::getTileForCollision)
      .staticMethod("getTileDataForCollision", &ScriptTiles::getTileDataForCollision)
      .staticMethod("setTileAt", &ScriptTiles::setTileAt)
      .staticMethod("removeTileAt", &ScriptTiles::removeTileAt)
      .staticMethod(
          "createDynamicTile",
          +[](const Dynamic& shape, double x, double y, int32_t layerID, double width, double height) {
            // Scripts pass the polygon as an array of points, which createDynamicTile itself can't
            // take, so this wrapper converts it first.
            auto polygon = polygonOf(shape);
            if (!polygon) {
              runtime::trace(Dynamic("Script.createDynamicTile: the shape is no polygon of 3 to " +
                                     std::to_string(b2_maxPolygonVertices) + " points with an area"));
              // Spelled as ActorArg and not nullptr because both returns must have the same type
              // for the lambda's return type to be deduced.
              return ActorArg();
            }
            return createDynamicTile(*polygon, x, y, layerID, width, height);
          })
      .staticMethod("getTilePosition", &ScriptTiles::getTilePosition)
      .staticMethod("getTileWidth", &ScriptTiles::getTileWidth)
      .staticMethod("getTileHeight", &ScriptTiles::getTileHeight)
      .staticMethod("getTilesetIDByName", &ScriptTiles::getTilesetIDByName)
      .staticMethod("showTileLayer", &ScriptTiles::showTileLayer)
      .staticMethod("hideTileLayer", &ScriptTiles::hideTileLayer)
      // Without a duration the fade is immediate; without an easing, linear.
      .staticMethod("fadeTileLayerTo", &ScriptTiles::fadeTileLayerTo)
      .staticMethod("getTileLayerOpacity", &ScriptTiles::getTileLayerOpacity);
}

}  // namespace quorvel::api
