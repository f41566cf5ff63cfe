/*
 * Keeps a grid of shared tiles and, on each draw, fills tilemaps with the cells in view. Writes go
 * through setTileAt, resize or setRows; autotileData holds the variant number that updateAutotile
 * works out from a cell's neighbours. draw walks the visible cells, resolve turns a tile into a
 * sheet and a rectangle id, and the tilemap for that sheet, made when first needed, receives the
 * tile. rows, autotileData, numRows and numCols must agree at all times, because loops are bounded
 * by the counts and then index the vectors directly.
 */
#include "com/quorvel/models/scene/TileLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/Autotile.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models::scene {

namespace {

// More cells than any scene could show; a larger grid comes from a broken
// scene size and would only exhaust memory.
constexpr int64_t MAX_CELLS = int64_t(1) << 22;

// A scene size times the scale as a tilemap side, guarded.
int scaledSide(int32_t size) {
  // A size of 640 at scale 1.5 gives 960. NaN, infinity and anything not above zero give a side of
  // 0.
  const double scaled = double(size) * settings::EngineSettings::s.SCALE;
  return std::isfinite(scaled) && scaled > 0 ? runtime::truncToInt(scaled) : 0;
}

}  // namespace

TileLayer::TileLayer(int32_t layerID, int32_t tileWidth, int32_t tileHeight, int32_t numCols, int32_t numRows)
    : layerID(layerID), tileWidth(tileWidth), tileHeight(tileHeight), numRows(numRows), numCols(numCols) {
  // The product is taken in 64 bits: 65536 by 65536 cells would wrap to 0 in 32 bits and pass the
  // limit.
  if (tileWidth <= 0 || tileHeight <= 0 || numCols < 0 || numRows < 0 ||
      int64_t(numCols) * int64_t(numRows) > MAX_CELLS) {
    runtime::trace("Tile layer " + std::to_string(layerID) + " - tiles of " + std::to_string(tileWidth) + " by " +
                   std::to_string(tileHeight) + " pixels in " + std::to_string(numCols) + " by " +
                   std::to_string(numRows) + " cells make no grid; the layer has no cells");
    // The parameters hide the fields of the same names, hence this->. The fields must be zero
    // before clear runs, since clear sizes the grid from them. The tile size stays as given.
    this->numRows = 0;
    this->numCols = 0;
  }
  clear();
}

void TileLayer::clear() {
  // The tilemaps are emptied but remain children of the layer, so later draws use them again.
  for (const auto& [sheet, map] : tilemaps) map->removeTiles();
  noTiles = true;
  // Each cell starts as a null tile with variant 0.
  rows.assign(size_t(numRows), std::vector<std::shared_ptr<Tile>>(size_t(numCols)));
  autotileData.assign(size_t(numRows), std::vector<int32_t>(size_t(numCols), 0));
}

namespace {

// A grid a script asks for, by its counts: refused before anything is
// allocated when a count is negative or the cells are more than `most`.
void refuseGrid(int32_t rowCount, int32_t colCount, int64_t most) {
  // Negative counts are caught before the product, as two of them would multiply to a positive
  // number. A grid of exactly `most` cells passes.
  if (rowCount < 0 || colCount < 0 || int64_t(rowCount) * colCount > most)
    runtime::throwText("A grid of " + std::to_string(rowCount) + " by " + std::to_string(colCount) + " cells for " +
                       TileLayer::staticClass().name() + " is refused: at most " + std::to_string(most) + " cells");
}

}  // namespace

void TileLayer::resize(int32_t rowCount, int32_t colCount) {
  // Refusing first means that a bad size leaves the present grid untouched.
  refuseGrid(rowCount, colCount, MAX_WRITTEN_CELLS);
  rows.resize(size_t(rowCount));
  autotileData.resize(size_t(rowCount));
  // Runs over all rows, the new ones included, since those start with no cells. Going from 3 by 4
  // to 5 by 2, the first three rows lose their last two cells and the two new rows get two empty
  // ones. Cells that remain keep their tile and their variant number.
  for (auto& row : rows) row.resize(size_t(colCount));
  for (auto& row : autotileData) row.resize(size_t(colCount), 0);
  numRows = rowCount;
  numCols = colCount;
}

void TileLayer::setRows(std::vector<std::vector<std::shared_ptr<Tile>>> cells) {
  // The first row sets the width that the others must match; an empty list makes a grid of 0 by 0.
  const size_t width = cells.empty() ? 0 : cells.front().size();
  for (const auto& row : cells)
    if (row.size() != width) runtime::throwText("Field rows of " + getClass().name() + " wants rows of one length");
  // Checked before the casts below, which could otherwise cut a large count down to a small one
  // that passes.
  if (cells.size() > size_t(INT32_MAX) || width > size_t(INT32_MAX)) runtime::throwOutOfRange();
  // Called for its limit check and for setting the counts; the cells it arranges are replaced just
  // below. If it throws, the old grid is still whole.
  resize(int32_t(cells.size()), int32_t(width));
  // Every cell starts at variant 0. Autotiles show that variant until updateAutotile runs for them
  // or setAutotileData supplies other numbers.
  autotileData.assign(cells.size(), std::vector<int32_t>(width, 0));
  rows = std::move(cells);
  // Worked out afresh from the new cells, because draw returns at once while this is true.
  noTiles = true;
  for (const auto& row : rows)
    for (const auto& cell : row)
      if (cell) noTiles = false;
}

void TileLayer::setAutotileData(std::vector<std::vector<int32_t>> values) {
  // The shape has to match the grid exactly. The numbers themselves are not checked here; resolve
  // draws nothing for a variant outside the tile's list.
  bool fits = values.size() == size_t(numRows);
  for (const auto& row : values) fits = fits && row.size() == size_t(numCols);
  if (!fits)
    runtime::throwText("Field autotileData of " + getClass().name() + " wants " + std::to_string(numRows) +
                       " rows of " + std::to_string(numCols) + " values");
  autotileData = std::move(values);
}

void TileLayer::setTilemaps(const std::vector<kit::TilemapPtr>& maps) {
  // All maps are checked before any is removed, so a refused list leaves the layer's tilemaps as
  // they were.
  for (const auto& map : maps)
    if (!map->tileset)
      runtime::throwText("Field tilemaps of " + getClass().name() + " wants tilemaps with a sheet each");
  // A tilemap may have been moved to another parent in the meantime; then it is not this layer's
  // to remove.
  for (const auto& [sheet, map] : tilemaps)
    if (map->parent() == this) removeChild(map);
  tilemaps.clear();
  // The order of the list becomes the stacking order of the children.
  for (const auto& map : maps) {
    tilemaps[map->tileset.get()] = map;
    addChild(map);
  }
}

std::shared_ptr<Tile> TileLayer::getTileAt(int32_t row, int32_t col) const {
  // A cell outside the grid reads like an empty one.
  return inGrid(row, col) ? rows[size_t(row)][size_t(col)] : nullptr;
}

void TileLayer::setTileAt(int32_t row, int32_t col, const std::shared_ptr<Tile>& tile, bool updateAutotile) {
  if (!inGrid(row, col)) return;
  // Writing a null tile does not set the flag back, since other cells may still hold tiles.
  if (noTiles && tile) noTiles = false;
  auto& cell = rows[size_t(row)][size_t(col)];
  // Must be decided before the cell is overwritten, as the outgoing tile counts too: removing an
  // autotile changes what its neighbours see. Swapping two tiles without formats changes no
  // neighbour's flags, because an autotile differs from both of them.
  if (updateAutotile) updateAutotile = (cell && cell->autotileFormat) || (tile && tile->autotileFormat);
  cell = tile;
  // The old variant number belonged to the old tile. The update below replaces the 0 if the new
  // tile is an autotile; without that update it stays 0.
  autotileData[size_t(row)][size_t(col)] = 0;
  if (updateAutotile) updateAutotilesNear(row, col);
}

void TileLayer::updateAutotile(int32_t row, int32_t col) {
  if (!inGrid(row, col)) return;
  const auto& t = rows[size_t(row)][size_t(col)];
  if (!t || !t->autotileFormat) return;
  int32_t flags = Autotile::NO_AUTOTILE_DATA;
  // A neighbour outside the grid sets no flag: the edge acts as if the
  // same tile went on beyond it.
  for (const auto& n : Autotile::NEIGHBOURS) {
    const int32_t x = col + n.dx, y = row + n.dy;
    // Compares tile objects, not their numbers. An empty cell inside the grid therefore counts as
    // different and sets its flag.
    if (inGrid(y, x) && rows[size_t(y)][size_t(x)] != t) flags |= n.flag;
  }
  const auto& index = t->autotileFormat->animIndex;
  // The combined flags are an index into the format's table, which gives the variant number. A
  // table too short for them gives variant 0.
  autotileData[size_t(row)][size_t(col)] = size_t(flags) < index.size() ? index[size_t(flags)] : 0;
}

// The neighbours are included because their flags depend on this cell as well. For cell (0, 0)
// four of the nine cells lie inside the grid.
void TileLayer::updateAutotilesNear(int32_t row, int32_t col) {
  // In 64 bits: a script may pass the ends of the 32-bit range.
  for (int64_t y = int64_t(row) - 1; y <= int64_t(row) + 1; ++y)
    for (int64_t x = int64_t(col) - 1; x <= int64_t(col) + 1; ++x)
      if (y >= 0 && x >= 0 && y < numRows && x < numCols) updateAutotile(int32_t(y), int32_t(x));
}

void TileLayer::draw(int32_t viewX, int32_t viewY) {
  if (noTiles) return;
  // Must happen before any tile is placed. The tilemaps still hold pool objects from the last
  // draw, which are filled anew below, and a sheet with no cell in view this time would otherwise
  // keep showing its old ones.
  for (const auto& [sheet, map] : tilemaps) map->removeTiles();
  const int32_t tw = tileWidth, th = tileHeight;
  // Both sizes are divisors below, and a layer made by a script without a scene has a tile size of
  // 0.
  if (tw <= 0 || th <= 0) return;
  const double scale = settings::EngineSettings::s.SCALE;
  // Truncations toward zero, as the view may be left of or above the scene.
  const int64_t firstCol = runtime::truncToInt(double(viewX) / scale / tw);
  // With a view at 100, scale 2 and tiles of 32, 100 / 2 / 32 = 1.56, so the first row is 1. The
  // columns work the same way.
  const int64_t firstRow = runtime::truncToInt(double(viewY) / scale / th);
  const settings::ScreenStatics& screen = LayerScreen::get();
  // The two extra columns cover the one cut by the left edge and the fraction the division drops.
  // A screen 650 wide with tiles of 32 gives 20; seen from offset 31 it reaches from pixel 31 to
  // 681, which touches columns 0 to 21, so 22 in all.
  const int64_t endCol = std::min<int64_t>(numCols, firstCol + screen.screenWidth / tw + 2);
  const int64_t endRow = std::min<int64_t>(numRows, firstRow + screen.screenHeight / th + 2);
  // Counts the pool objects used in this draw, and so is also the index of the next free one.
  size_t placed = 0;
  // Where the last static or animated tile went. Cells of one tile come in
  // runs, and nothing changes between two cells, so a tile's source, sheet
  // and id are worked out once per run. An autotile's picture depends on
  // the cell, so those are worked out every time.
  const Tile* resolvedTile = nullptr;
  kit::Tilemap* resolvedMap = nullptr;
  int resolvedId = 0;
  // Cells before the grid's first row or column are skipped: start there.
  for (int64_t row = std::max<int64_t>(firstRow, 0); row < endRow; ++row) {
    const auto& cells = rows[size_t(row)];
    for (int64_t col = std::max<int64_t>(firstCol, 0); col < endCol; ++col) {
      // A plain pointer is enough: the grid keeps the tile alive, and the loop does not change the
      // grid.
      Tile* t = cells[size_t(col)].get();
      if (!t) continue;
      if (t != resolvedTile || t->autotileFormat) {
        resolvedTile = t;
        // Cleared before resolve so that a failure is remembered as a null map for the rest of the
        // run.
        resolvedMap = nullptr;
        if (!resolve(*t, row, col, resolvedMap, resolvedId)) continue;
      } else if (!resolvedMap) {
        // This tile already failed to resolve, so its remaining cells in the run are skipped
        // without another attempt.
        continue;
      }
      // Reused from earlier draws: a redraw allocates only when more cells
      // are visible than ever before.
      if (placed == tilePool_.size()) tilePool_.push_back(std::make_shared<kit::Tile>());
      kit::Tile& shown = *tilePool_[placed];
      // Every property is written again, as the pooled object may still carry the values of
      // another tile from an earlier draw.
      shown.id = resolvedId;
      // Positions count from the scene's corner, not from the view's. Column 3 with tiles of 32 at
      // scale 2 lies at x = 192.
      shown.x = double(col * tw) * scale;
      shown.y = double(row * th) * scale;
      shown.scaleX = shown.scaleY = shown.alpha = 1;
      shown.visible = true;
      resolvedMap->addTile(tilePool_[placed++]);
    }
  }
}

// Finds the tilemap and rectangle id for one cell. On false the caller must skip the cell; row and
// col matter only for autotiles, whose variant is stored per cell.
bool TileLayer::resolve(Tile& t, int64_t row, int64_t col, kit::Tilemap*& map, int& id) {
  const auto owner = t.parent.lock();
  if (!owner) return false;  // its tileset is gone: nothing to draw from
  const int32_t tw = tileWidth, th = tileHeight;
  const int64_t key = tileKey(owner->ID, t.tileID);
  auto cached = cacheSource.find(key);
  // The cached rectangle is renewed when the tile has none or when its clock has moved on.
  // Lowering the flag here keeps the work to once per frame change. The sheet and id chosen below
  // do not depend on this rectangle.
  if (cached == cacheSource.end() || t.updateSource) {
    t.updateSource = false;
    // A tile with a strip of its own, or an autotile, takes its current frame's rectangle; any
    // other tile takes its place in the tileset's sheet.
    const kit::Rectangle source =
        !t.pixels && !t.autotileFormat ? owner->imageSourceForTile(t.tileID, tw, th) : t.sourceFor(tw, th);
    cacheSource.insert_or_assign(key, source);
  }
  const Tile* picture = &t;
  if (t.autotileFormat) {
    const int32_t variant = autotileData[size_t(row)][size_t(col)];
    // Scripts can replace both the variant numbers and the variant list, so the index is checked
    // on each use.
    if (variant < 0 || size_t(variant) >= t.autotiles.size()) return false;
    picture = t.autotiles[size_t(variant)].get();
  }
  // Points at the owner's or the picture's pointer instead of copying it. That is valid here
  // because `owner` holds the tileset until the function returns.
  const kit::TilesetPtr* sheet = nullptr;
  id = 0;
  if (!picture->data) {
    // Drawn from the tileset's sheet; an absent sheet draws nothing.
    sheet = &owner->flTileset;
    // A variant without a strip has its owner's tileID and so finds the owner's rectangle. A tile
    // the map does not list is drawn with id 0.
    if (auto at = owner->sheetMap.find(picture->tileID); at != owner->sheetMap.end()) id = at->second;
  } else {
    // The cell's own tile keeps the clock: an animated autotile shows
    // its owner's frame.
    sheet = &picture->data;
    id = t.currFrame;
  }
  // A null sheet gives a null map, which the result reports as nothing to draw.
  map = tilemapFor(*sheet);
  return map != nullptr;
}

// The lookup used while drawing: it returns a plain pointer, so no reference count is touched for
// a known sheet. The `tilemaps` table keeps the tilemap alive.
kit::Tilemap* TileLayer::tilemapFor(const kit::TilesetPtr& sheet) {
  if (!sheet) return nullptr;
  if (auto at = tilemaps.find(sheet.get()); at != tilemaps.end()) return at->second.get();
  return getTilemap(sheet).get();
}

kit::TilemapPtr TileLayer::getTilemap(const kit::TilesetPtr& sheet) {
  if (!sheet) return nullptr;
  // Looked up here as well, because scripts call this method directly and must not get a second
  // tilemap for one sheet.
  if (auto at = tilemaps.find(sheet.get()); at != tilemaps.end()) return at->second;
  const settings::ScreenStatics& screen = LayerScreen::get();
  // Sized for the whole scene after scaling, not for the screen, since the tiles are placed in
  // scene positions.
  auto map = std::make_shared<kit::Tilemap>(scaledSide(screen.sceneWidth), scaledSide(screen.sceneHeight), sheet,
                                            settings::Config::s.antialias);
  // Keyed by the sheet's address, so two sheets with equal pictures still get a tilemap each.
  tilemaps.emplace(sheet.get(), map);
  // A new tilemap goes on top of the earlier ones, so stacking follows the order in which sheets
  // were first needed, not the order of the cells.
  addChild(map);
  return map;
}

void TileLayer::mountGrid() {
  if (!grid) return;
  // The actor's home is group 1, the Terrain group; without an engine there
  // is nowhere to keep it.
  models::ActorEngine* engine = models::ActorEngine::current();
  if (!engine) return;
  models::ActorSetup setup;
  setup.engine = engine;
  setup.ID = 100000000;
  setup.groupID = 1;
  setup.x = 0;
  setup.y = 0;
  setup.layerID = -1;
  // The actor stands at the scene's origin and takes its size from the grid, so that the two cover
  // the same area.
  setup.width = grid->_width;
  setup.height = grid->_height;
  setup.behaviorValues = runtime::Dynamic::intMap();
  setup.isStationary = true;
  setup.shape.mask = grid;
  setup.autoScale = settings::EngineSettings::s.NO_PHYSICS;
  auto terrain = models::Actor::create(setup);
  terrain->name = "Terrain";
  terrain->core.typeID = -1;
  // Hidden, as the layer itself draws the cells. Name, type and visibility are all set before the
  // group receives the actor.
  terrain->visible = false;
  terrain->core.ignoreGravity = true;
  if (auto group = engine->getGroup(1, terrain.get())) group->addChild(runtime::Dynamic(terrain));
}

// Existing tilemaps keep the size they were made with, so this has to run after the scale or the
// scene size changes. It resizes the tilemaps only; the tiles in them get their new positions with
// the next draw.
void TileLayer::updateScale() {
  const settings::ScreenStatics& screen = LayerScreen::get();
  for (const auto& [sheet, map] : tilemaps) map->setSize(scaledSide(screen.sceneWidth), scaledSide(screen.sceneHeight));
}

// The cache is shared by all layers. Emptying it costs little, as resolve fills it again tile by
// tile.
void TileLayer::resetStatics() { cacheSource.clear(); }

namespace {

template <class T, class Convert>
runtime::Dynamic nested(const std::vector<std::vector<T>>& grid, Convert convert) {
  // Builds new arrays each time, so a script that changes the result does not change the layer; it
  // has to write the whole property back.
  std::vector<runtime::Dynamic> out;
  out.reserve(grid.size());
  for (const auto& row : grid) {
    std::vector<runtime::Dynamic> cells;
    cells.reserve(row.size());
    for (const auto& cell : row) cells.push_back(convert(cell));
    out.push_back(runtime::Dynamic::array(std::move(cells)));
  }
  return runtime::Dynamic::array(std::move(out));
}

}  // namespace

HELIX_DEFINE_CLASS(TileLayer, "com.quorvel.models.scene.TileLayer", kit::Sprite) {
  using runtime::Dynamic;
  using runtime::Nulls;
  // (layerID, scene, numCols, numRows): the scene's tile size sizes the
  // cells; without a scene the layer has none.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     auto owner = runtime::argAt<runtime::Dynamic>(a, 1).as<Scene>();
     // The script passes columns before rows, while refuseGrid takes rows first, hence the swapped
     // indexes. Checking here gives the script an error, where the constructor alone would trace
     // and make a layer without cells.
     refuseGrid(runtime::argAt<int32_t>(a, 3), runtime::argAt<int32_t>(a, 2), MAX_WRITTEN_CELLS);
     auto layer = std::make_shared<TileLayer>(runtime::argAt<int32_t>(a, 0), owner ? owner->tileWidth : 0,
                                              owner ? owner->tileHeight : 0, runtime::argAt<int32_t>(a, 2),
                                              runtime::argAt<int32_t>(a, 3));
     layer->scene = owner;
     return layer;
   })
      .checkedField("layerID", &TileLayer::layerID)
      // Copies: a write replaces the cells whole (see setRows), so that the
      // sizes the bounds checks read stay true.
      .property(
          "rows", [](TileLayer& l) { return nested(l.rows, [](const auto& t) { return runtime::Dynamic(t); }); },
          [](TileLayer& l, const runtime::Dynamic& v) {
            // Gathered apart and handed over whole, so an element of the wrong kind throws before
            // the layer changes. Null is accepted for a cell, where it means empty, but not for a
            // row.
            std::vector<std::vector<std::shared_ptr<Tile>>> cells;
            runtime::checkedList<Dynamic>(l.getClass(), "rows", v, Nulls::refused, [&](const Dynamic& row) {
              // The reference stays valid because the inner list is read to its end before the
              // next row is added.
              auto& cellsOfRow = cells.emplace_back();
              runtime::checkedList<Dynamic>(l.getClass(), "rows", row, Nulls::refused, [&](const Dynamic& cell) {
                cellsOfRow.push_back(
                    runtime::checkedValue<std::shared_ptr<Tile>>(l.getClass(), "rows", cell, Nulls::allowed));
              });
            });
            l.setRows(std::move(cells));
          })
      .property(
          "autotileData",
          [](TileLayer& l) { return nested(l.autotileData, [](int32_t v) { return runtime::Dynamic(v); }); },
          [](TileLayer& l, const runtime::Dynamic& v) {
            // Read completely before setAutotileData compares the shape with the grid, so an error
            // at either stage keeps the old numbers.
            std::vector<std::vector<int32_t>> values;
            runtime::checkedList<Dynamic>(l.getClass(), "autotileData", v, Nulls::refused, [&](const Dynamic& row) {
              auto& valuesOfRow = values.emplace_back();
              runtime::checkedList<int32_t>(l.getClass(), "autotileData", row, Nulls::refused,
                                            [&valuesOfRow](int32_t value) { valuesOfRow.push_back(value); });
            });
            l.setAutotileData(std::move(values));
          })
      .field("grid", &TileLayer::grid)
      // Another scene's tile size (when it has one) sizes the cells from now on.
      .property(
          "scene", [](TileLayer& l) { return runtime::Dynamic(l.scene.lock()); },
          [](TileLayer& l, const runtime::Dynamic& v) {
            // A value that is no scene clears the link but leaves the tile size as it was.
            auto owner = v.as<Scene>();
            l.scene = owner;
            if (owner && owner->tileWidth > 0 && owner->tileHeight > 0) {
              l.tileWidth = owner->tileWidth;
              l.tileHeight = owner->tileHeight;
            }
          })
      .checkedField("tileWidth", &TileLayer::tileWidth)
      .checkedField("tileHeight", &TileLayer::tileHeight)
      .checkedProperty<int32_t>(
          "numRows", Nulls::refused, [](TileLayer& l) { return l.numRows; },
          [](TileLayer& l, int32_t v) { l.resize(v, l.numCols); })
      .checkedProperty<int32_t>(
          "numCols", Nulls::refused, [](TileLayer& l) { return l.numCols; },
          [](TileLayer& l, int32_t v) { l.resize(l.numRows, v); })
      .field("noTiles", &TileLayer::noTiles)
      .property(
          "tilemaps",
          [](TileLayer& l) {
            // By sheet, in the order the tilemaps were made (their stacking).
            auto out = runtime::Dynamic::objectMap();
            // A child tilemap is listed only if the layer's own table has that same tilemap under
            // its sheet; one that a script added as an ordinary child is left out.
            for (const auto& child : l.children())
              if (auto map = std::dynamic_pointer_cast<kit::Tilemap>(child); map && map->tileset)
                if (auto at = l.tilemaps.find(map->tileset.get()); at != l.tilemaps.end() && at->second == map)
                  out.objectMapPtr()->items[map->tileset] = runtime::Dynamic(map);
            return out;
          },
          [](TileLayer& l, const runtime::Dynamic& v) {
            if (!v.isObjectMap())
              runtime::throwWrongValue(l.getClass(), "tilemaps", "an ObjectMap of sheets to Tilemaps", v);
            std::vector<kit::TilemapPtr> maps;
            for (const auto& [sheet, map] : v.asObjectMap().items) {
              auto tilemap = runtime::checkedValue<kit::TilemapPtr>(l.getClass(), "tilemaps", map);
              // setTilemaps files each tilemap under its own sheet and never sees the key given
              // here, so the two must agree. As keys are distinct, this also rules out two
              // tilemaps for one sheet.
              if (!sheet || tilemap->tileset != sheet)
                runtime::throwText("Field tilemaps of " + l.getClass().name() +
                                   " wants each tilemap under its own sheet");
              maps.push_back(std::move(tilemap));
            }
            l.setTilemaps(maps);
          })
      .method("clear", &TileLayer::clear)
      .method("getTileAt", &TileLayer::getTileAt)
      .rawMethod("setTileAt",
                 [](TileLayer& l, runtime::Args args) {
                   // Left out or null, the fourth argument means that autotiles are updated; only
                   // a value that reads as false turns it off.
                   const bool update = args.size() < 4 || args[3].isNull() || args[3].toBool();
                   l.setTileAt(runtime::argAt<int32_t>(args, 0), runtime::argAt<int32_t>(args, 1),
                               args.size() > 2 ? args[2].as<Tile>() : nullptr, update);
                   return runtime::Dynamic();
                 })
      .method("updateAutotile", &TileLayer::updateAutotile)
      .method("updateAutotilesNear", &TileLayer::updateAutotilesNear)
      .method("draw", &TileLayer::draw)
      .method("getTilemap", &TileLayer::getTilemap)
      .method("mountGrid", &TileLayer::mountGrid)
      .method("updateScale", &TileLayer::updateScale)
      .staticProperty("TILESET_CACHE_MULTIPLIER", [] { return int32_t(TileLayer::TILESET_CACHE_MULTIPLIER); })
      .staticProperty("cacheSource",
                      [] {
                        // Keys that fit the 32 bits of a script's integer
                        // map (tileset IDs up to 2146).
                        auto out = runtime::Dynamic::intMap();
                        // Hands out copies of the rectangles, so a script cannot change the shared
                        // cache through them.
                        for (const auto& [key, r] : TileLayer::cacheSource)
                          if (key >= INT32_MIN && key <= INT32_MAX)
                            out.intMapPtr()->items[int32_t(key)] =
                                runtime::Dynamic(std::make_shared<kit::Rectangle>(r.x, r.y, r.width, r.height));
                        return out;
                      })
      .staticProperty("autotileFlagPointMap",
                      [] {
                        // Maps each neighbour's flag to its offset as a point, x for the column
                        // and y for the row, built anew at each read.
                        auto out = runtime::Dynamic::intMap();
                        for (const auto& n : Autotile::NEIGHBOURS)
                          out.intMapPtr()->items[n.flag] = runtime::Dynamic(std::make_shared<kit::Point>(n.dx, n.dy));
                        return out;
                      })
      .staticMethod("resetStatics", &TileLayer::resetStatics);
}

}  // namespace quorvel::models::scene
