// ScriptTiles: the script API's operations on tiles, tile layers and their
// collision (ScriptTiles.cpp), registered by name on the Script class by
// describe(); the game's scripts reach them unqualified through the bases in
// GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace quorvel::models {
class Actor;
}  // namespace quorvel::models
namespace quorvel::models::scene::layers {
class RegularLayer;
}  // namespace quorvel::models::scene::layers
namespace quorvel::models::scene {
class Tile;
class TileLayer;
}  // namespace quorvel::models::scene
namespace quorvel::models::actor {
class Collision;
class CollisionPoint;
}  // namespace quorvel::models::actor
class b2PolygonShape;

namespace quorvel::api {

struct ScriptTiles {
  using ActorArg = std::shared_ptr<models::Actor>;
  using RegularLayerArg = std::shared_ptr<models::scene::layers::RegularLayer>;
  // Rows count from the top, columns from the left, both from 0; the row
  // comes first. A null layer, a layer without tiles or a cell outside the
  // layer reads as an empty cell (null, -1, "" or false) and ignores changes.
  using TileLayerArg = std::shared_ptr<models::scene::TileLayer>;
  using TileArg = std::shared_ptr<models::scene::Tile>;
  // A new empty interactive layer the size of the scene, inserted at the order.
  static void addTileLayer(const std::string& layerName, int32_t order);
  static TileLayerArg getTileLayerAt(const RegularLayerArg& layer);
  static TileArg getTileAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static bool tileExistsAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static int32_t getTileIDAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static int32_t getTileColIDAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static int32_t getTilesetIDAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static std::string getTileDataAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  // With a null layer: whether any interactive layer has a colliding tile there.
  static bool tileCollisionAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  // The colliding tile a contact touched, found from the contact point and
  // its normal; null when neither side touched a tile.
  static TileArg getTileForCollision(const std::shared_ptr<models::actor::Collision>& collision,
                                     const std::shared_ptr<models::actor::CollisionPoint>& point);
  static std::string getTileDataForCollision(const std::shared_ptr<models::actor::Collision>& collision,
                                             const std::shared_ptr<models::actor::CollisionPoint>& point);
  // Places the tile of the tileset (emptying the cell first, collision and
  // all), with its collision: a terrain actor, or a solid grid cell when
  // physics is off.
  static void setTileAt(int32_t row, int32_t col, const RegularLayerArg& layer, int32_t tilesetID, int32_t tileID);
  static void removeTileAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  // A terrain actor of the polygon (physics units) with its top-left corner
  // at (x, y) pixels on the layer, kept under the cell's key. Null without
  // an engine.
  static ActorArg createDynamicTile(const b2PolygonShape& shape, double x, double y, int32_t layerID, double width,
                                    double height);
  // The key a cell's terrain actor is kept under: "ID-x-y-layer".
  static std::string dynamicTileKey(double x, double y, int32_t layerID);
  // Axis 0: the column of an x in pixels; any other: the row of a y.
  static int32_t getTilePosition(int32_t axis, double position);
  static int32_t getTileWidth();
  static int32_t getTileHeight();
  static int32_t getTilesetIDByName(const std::string& tilesetName);
  // The whole layer's alpha (tiles, actors, drawings): 0 to 1 here, a
  // percentage from getTileLayerOpacity.
  static void showTileLayer(const RegularLayerArg& layer);
  static void hideTileLayer(const RegularLayerArg& layer);
  static void fadeTileLayerTo(const RegularLayerArg& layer, double alpha, double duration = 0,
                              const runtime::Dynamic& easing = {});
  static double getTileLayerOpacity(const RegularLayerArg& layer);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
