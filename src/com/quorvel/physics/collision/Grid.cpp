/*
 * Stores solid cells in rows that grow on demand and tests boxes against them. Writes and reads
 * pass through checkTile, so an index outside the grid is ignored or reads as empty. Both box
 * tests rely on firstSolid, which turns a pixel box into a range of cells; collideHitbox also
 * records the cell it found, while collideMask only reports the hit. The class definition at the
 * end exposes this to scripts and fills in missing arguments by hand.
 */
#include "com/quorvel/physics/collision/Grid.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "com/quorvel/physics/collision/Pixelmask.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::physics::collision {

Grid::Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y)
    : tileWidth_(tileWidth), tileHeight_(tileHeight) {
  // Has to come before the divisions below, which would otherwise divide by zero. Those divisions
  // drop the remainder: a width of 100 with tiles of 32 gives 3 columns, and the last 4 pixels
  // have no cell.
  if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0) runtime::throwText(ILLEGAL);
  // In 64 bits: the lowest integer over -1 does not fit 32.
  columns = int32_t(std::clamp<int64_t>(int64_t(width) / tileWidth, INT32_MIN, INT32_MAX));
  rows = int32_t(std::clamp<int64_t>(int64_t(height) / tileHeight, INT32_MIN, INT32_MAX));
  // The Hitbox base was built with its defaults, so the box is filled in here. The fields are
  // written directly because nothing is attached yet that would need an update.
  _x = x;
  _y = y;
  _width = width;
  _height = height;
  groupID = 1;
}

kit::RectanglePtr Grid::tileRect() const { return std::make_shared<kit::Rectangle>(0, 0, tileWidth_, tileHeight_); }

void Grid::setTileRect(const kit::Rectangle& tile) {
  const int32_t width = runtime::truncToInt(tile.width), height = runtime::truncToInt(tile.height);
  // Tested after truncation, so a width of 0.5 counts as 0 and is refused. Both sizes are checked
  // before either is stored, so a refused rectangle leaves the tile size whole. The column and row
  // counts stay as they are.
  if (width == 0 || height == 0) runtime::throwText(ILLEGAL);
  tileWidth_ = width;
  tileHeight_ = height;
}

MaskTest Grid::checkFor(const runtime::Class& other) const {
  // Classes are compared by address, so only Pixelmask itself matches, not a class derived from
  // it.
  if (&other == &Pixelmask::staticClass()) return MaskTest::Pixelmask;
  return Hitbox::checkFor(other);
}

bool Grid::checkTile(int32_t column, int32_t row) const {
  return column >= 0 && column <= columns - 1 && row >= 0 && row <= rows - 1;
}

void Grid::setTile(int32_t column, int32_t row, bool solid) {
  if (!checkTile(column, row)) return;
  // Clearing a cell that was never stored returns early, since it already reads as empty and
  // storing it would only grow the rows.
  if (!solid && (size_t(row) >= data.size() || size_t(column) >= data[size_t(row)].size())) return;
  // checkTile has ruled out negative indices, so the casts to size_t are sound. On an empty grid,
  // setting column 5 of row 2 makes three rows: the first two hold nothing, and the third gets six
  // cells with only the last one solid.
  if (size_t(row) >= data.size()) data.resize(size_t(row) + 1);
  auto& cells = data[size_t(row)];
  if (size_t(column) >= cells.size()) cells.resize(size_t(column) + 1, false);
  cells[size_t(column)] = solid;
}

bool Grid::getTile(int32_t column, int32_t row) const {
  // A valid row may lie beyond the stored ones, so the size is checked before data is indexed.
  if (!checkTile(column, row) || size_t(row) >= data.size()) return false;
  const auto& cells = data[size_t(row)];
  return size_t(column) < cells.size() && cells[size_t(column)];
}

void Grid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, bool solid) {
  // Only cells inside the grid can change, so the loops stay inside it.
  const int64_t firstRow = std::max<int64_t>(row, 0), lastRow = std::min<int64_t>(int64_t(row) + height, rows);
  // The far ends are exclusive and summed in 64 bits, so a large start plus a large size cannot
  // wrap. Column -2 with width 5 covers columns 0 to 2 in a grid of ten; a width of zero or less
  // covers none.
  const int64_t firstColumn = std::max<int64_t>(column, 0),
                lastColumn = std::min<int64_t>(int64_t(column) + width, columns);
  for (int64_t r = firstRow; r < lastRow; ++r)
    for (int64_t c = firstColumn; c < lastColumn; ++c) setTile(int32_t(c), int32_t(r), solid);
}

bool Grid::firstSolid(double x, double y, double width, double height, int32_t& column, int32_t& row) const {
  // Truncation toward zero: a box starting left of the origin still tests column 0.
  const int64_t c0 = runtime::truncToInt(x / tileWidth_);
  // The box's last pixel is inside it, hence the minus 1. With tiles of 32, a box at x 32 and 32
  // wide ends at 63 / 32, which truncates to column 1; without it the box would also touch column
  // 2.
  const int64_t c1 = runtime::truncToInt((x + width - 1) / tileWidth_);
  const int64_t r0 = runtime::truncToInt(y / tileHeight_);
  const int64_t r1 = runtime::truncToInt((y + height - 1) / tileHeight_);
  // Cells outside the grid read as empty; the scan skips them.
  const int64_t rFirst = std::max<int64_t>(r0, 0), rLast = std::min<int64_t>(r1, int64_t(rows) - 1);
  // A box wholly outside leaves the first index above the last, so the loops do not run.
  const int64_t cFirst = std::max<int64_t>(c0, 0), cLast = std::min<int64_t>(c1, int64_t(columns) - 1);
  for (int64_t r = rFirst; r <= rLast; ++r)
    for (int64_t c = cFirst; c <= cLast; ++c)
      if (getTile(int32_t(c), int32_t(r))) {
        // Written only on a hit; after a false result the caller's values are unchanged.
        column = int32_t(c);
        row = int32_t(r);
        return true;
      }
  return false;
}

bool Grid::collideHitbox(Hitbox& other) {
  int32_t column = 0, row = 0;
  if (!firstSolid(other.left(), other.top(), other._width, other._height, column, row)) return false;
  // Records the cell rather than the whole grid: column 3, row 2 with tiles of 32 gives (96, 64,
  // 32, 32).
  lastBounds->setTo(double(column) * tileWidth_, double(row) * tileHeight_, tileWidth_, tileHeight_);
  other.lastColID = groupID;
  return true;
}

bool Grid::collideMask(Mask& other) {
  const MaskParent& self = parentOf(*this);
  const MaskParent& o = parentOf(other);
  int32_t column = 0, row = 0;
  // Here the other parent's box is taken relative to this grid's parent: with the parents at x 70
  // and 6, the scan starts at 64, which is column 2 for tiles of 32. The cell found is not kept.
  return firstSolid(o.colX - self.colX, o.colY - self.colY, o.cacheWidth, o.cacheHeight, column, row);
}

bool Grid::collidePixelmask(Pixelmask&) {
  runtime::trace(PIXELMASK_MESSAGE);
  return false;
}

void Grid::squareProjection(const kit::Point& axis, kit::Point& out) {
  out.x = std::min(axis.x, axis.y);
  out.y = std::max(axis.x, axis.y);
}

HELIX_DEFINE_CLASS(Grid, "com.quorvel.models.collision.Grid", Hitbox) {
  MaskScratch::describe(c);
  c.constructor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>()
      .field("usePositions", &Grid::usePositions)
      .field("columns", &Grid::columns)
      .field("rows", &Grid::rows)
      .property(
          "tileWidth", [](Grid& g) { return g.tileWidth(); },
          [](Grid&, const runtime::Dynamic&) { runtime::throwText("Grid.tileWidth cannot be written"); })
      .property(
          "tileHeight", [](Grid& g) { return g.tileHeight(); },
          [](Grid&, const runtime::Dynamic&) { runtime::throwText("Grid.tileHeight cannot be written"); })
      .property(
          "_tile", [](Grid& g) { return g.tileRect(); },
          [](Grid& g, const runtime::Dynamic& v) {
            // A value that is not a rectangle raises the same error as a size of 0.
            auto rect = v.as<kit::Rectangle>();
            if (!rect) runtime::throwText(ILLEGAL);
            g.setTileRect(*rect);
          })
      .property(
          "data",
          [](Grid& g) {
            // Built from the stored rows only, so the array can be shorter than the grid and its
            // rows can differ in length.
            std::vector<runtime::Dynamic> rows;
            for (const auto& cells : g.data) {
              std::vector<runtime::Dynamic> row(cells.begin(), cells.end());
              rows.push_back(runtime::Dynamic::array(std::move(row)));
            }
            return runtime::Dynamic::array(std::move(rows));
          },
          [](Grid&, const runtime::Dynamic&) { runtime::throwText("Grid.data changes through setTile"); })
      .rawMethod("setTile",
                 [](Grid& g, runtime::Args a) {
                   g.setTile(runtime::argAt<int32_t>(a, 0), runtime::argAt<int32_t>(a, 1),
                             a.size() > 2 ? a[2].toBool() : true);
                   return runtime::Dynamic();
                 })
      .method("clearTile", &Grid::clearTile)
      .method("getTile", &Grid::getTile)
      .method("checkTile", &Grid::checkTile)
      .rawMethod("setRect",
                 [](Grid& g, runtime::Args a) {
                   // C++ default arguments do not travel with a member pointer, so the fallbacks
                   // are repeated here and have to match those in the header.
                   auto intAt = [&](size_t i, int32_t fallback) { return i < a.size() ? a[i].toInt() : fallback; };
                   g.setRect(intAt(0, 0), intAt(1, 0), intAt(2, 1), intAt(3, 1), a.size() > 4 ? a[4].toBool() : true);
                   return runtime::Dynamic();
                 })
      .rawMethod("clearRect",
                 [](Grid& g, runtime::Args a) {
                   auto intAt = [&](size_t i, int32_t fallback) { return i < a.size() ? a[i].toInt() : fallback; };
                   g.clearRect(intAt(0, 0), intAt(1, 0), intAt(2, 1), intAt(3, 1));
                   return runtime::Dynamic();
                 })
      .rawMethod("squareProjection", [](Grid&, runtime::Args a) {
        auto axis = runtime::argAt<runtime::Dynamic>(a, 0).as<kit::Point>();
        auto out = runtime::argAt<runtime::Dynamic>(a, 1).as<kit::Point>();
        // squareProjection takes references, so both points must exist before they are
        // dereferenced.
        if (!axis || !out) runtime::throwNullReference();
        squareProjection(*axis, *out);
        return runtime::Dynamic();
      });
}

}  // namespace quorvel::physics::collision
