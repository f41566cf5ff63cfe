// The grid of tiles of one interactive layer: for every cell a shared
// `Tile` (or nothing) and the cell's autotile variant, the layer's
// collision grid for simple collisions, and the drawing of the cells the
// camera can see as display tiles, one kit tilemap per tile sheet.
//
// The layer keeps the scene's tile size when it is made: the tile size is
// all it reads of the scene, and a scene's tile size does not change while
// its layers live. It also names its scene (`scene`), held weakly since the
// scene holds its layers; by name a layer is made from its scene.
//
// Cells are addressed row first, column second (the collision grid takes
// the column first). Positions outside the grid read as empty and ignore
// writes.
//
// Depends on: Tile and Tileset (their sheets and sources), the autotile
// flags, the engine settings (scale), the screen the engine hands the
// layers (LayerScreen: screen and scene sizes), the configuration
// (antialias), the kit's tilemaps. Does not:
// decide when to redraw (the engine's draw pass does), touch the collision
// grid or the redraw flag when a tile is placed (the scene loader and the
// script API do).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/settings/ScaleMode.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Tilemap.h"
#include "kit/geom/Point.h"

namespace quorvel::physics::collision {
class Grid;
}
namespace quorvel::models {
class Scene;
}

namespace quorvel::models::scene {

class TileLayer : public kit::Sprite, public settings::EngineScaleUpdateListener {
  HELIX_CLASS(TileLayer)
 public:
  // tile key = tileset ID × TILESET_CACHE_MULTIPLIER + tile ID, in 64 bits so
  // that large tileset IDs cannot overflow.
  static constexpr int64_t TILESET_CACHE_MULTIPLIER = 1000000;

  // `tileWidth` and `tileHeight` are the scene's tile size in unscaled
  // pixels. A tile size or a cell count of 0 or below gives a layer of 0
  // cells (traced), never a division by zero.
  TileLayer(int32_t layerID, int32_t tileWidth, int32_t tileHeight, int32_t numCols, int32_t numRows);

  // Empties every cell (autotile values 0) and removes every display tile;
  // the tilemaps and the collision grid stay.
  void clear();
  // The tile of the cell, or null outside the grid.
  std::shared_ptr<Tile> getTileAt(int32_t row, int32_t col) const;
  // Places `tile` (null empties the cell) and resets the cell's autotile
  // value to 0; recomputes the autotiles around the cell when
  // `updateAutotile` is set and the old or the new tile is an autotile.
  void setTileAt(int32_t row, int32_t col, const std::shared_ptr<Tile>& tile, bool updateAutotile = true);
  // Recomputes one cell's autotile variant from its eight neighbours.
  void updateAutotile(int32_t row, int32_t col);
  // Recomputes the cell and its eight neighbours.
  void updateAutotilesNear(int32_t row, int32_t col);
  // Rebuilds the display tiles of the cells the screen can show from the
  // view's top-left corner (scaled pixels), plus two columns and two rows.
  void draw(int32_t viewX, int32_t viewY);
  // The layer's tilemap over `sheet`, made on first use and added on top;
  // null for an absent sheet (what it would show is nothing).
  kit::TilemapPtr getTilemap(const kit::TilesetPtr& sheet);
  // Wraps the collision grid in a terrain actor when physics is off.
  void mountGrid();
  // Resizes every tilemap to the scene at the current scale.
  void updateScale() override;

  // Empties the shared source cache (a game reload).
  static void resetStatics();
  static int64_t tileKey(int32_t tilesetID, int32_t tileID) {
    return int64_t(tilesetID) * TILESET_CACHE_MULTIPLIER + int64_t(tileID);
  }

  int32_t layerID;
  // [row][col]; an empty cell holds null.
  std::vector<std::vector<std::shared_ptr<Tile>>> rows;
  // [row][col]: the cell's autotile variant index, 0 for an empty cell.
  std::vector<std::vector<int32_t>> autotileData;
  // Set by the scene loader; null on layers made elsewhere.
  std::shared_ptr<physics::collision::Grid> grid;
  // The owning scene; null for a layer made without one, or once it is gone.
  std::weak_ptr<Scene> scene;
  int32_t tileWidth;
  int32_t tileHeight;
  int32_t numRows;
  int32_t numCols;
  // True from `clear` until a tile is placed; `draw` does nothing meanwhile.
  bool noTiles = true;

  // The tilemap of each sheet this layer has drawn from, by the sheet's
  // identity (each tilemap holds its sheet, so the key stays valid).
  std::unordered_map<const kit::Tileset*, kit::TilemapPtr> tilemaps;

  // The latest source rectangle of each tile any tile layer has drawn, by
  // tile key; shared by every tile layer and kept across scenes.
  static inline std::unordered_map<int64_t, kit::Rectangle> cacheSource;

 private:
  // Writes by name. The cells, their autotile values and the two counts
  // always agree, since the bounds checks read the counts: new counts
  // resize the cells (kept where they still fit, empty beyond), new cells
  // take their counts from the written rows (all of one length), and new
  // autotile values must have the cells' shape. A grid of more than
  // MAX_WRITTEN_CELLS cells is refused rather than allocated.
  static constexpr int64_t MAX_WRITTEN_CELLS = int64_t(1) << 24;
  void resize(int32_t rowCount, int32_t colCount);
  void setRows(std::vector<std::vector<std::shared_ptr<Tile>>> cells);
  void setAutotileData(std::vector<std::vector<int32_t>> values);
  // One tilemap per sheet, keyed by the tilemap's own sheet: they replace
  // the layer's tilemaps among its children, in the given order.
  void setTilemaps(const std::vector<kit::TilemapPtr>& maps);

  bool inGrid(int32_t row, int32_t col) const { return row >= 0 && col >= 0 && row < numRows && col < numCols; }
  // Refreshes the cached source of the cell's tile `t`, then finds the
  // tilemap and rectangle id its picture is drawn with; false when the cell
  // draws nothing.
  bool resolve(Tile& t, int64_t row, int64_t col, kit::Tilemap*& map, int& id);
  // getTilemap without a copy of the pointer for a sheet already in use.
  kit::Tilemap* tilemapFor(const kit::TilesetPtr& sheet);
  // The display tiles `draw` places, reused from one draw to the next.
  std::vector<kit::TilePtr> tilePool_;
};
using TileLayerPtr = std::shared_ptr<TileLayer>;

}  // namespace quorvel::models::scene
