/*
 * Keeps an ordered list of shared tiles and works out which part of each one is visible inside the
 * map. A tile remembers the map that added it last, its slot there and how many maps hold it,
 * which lets addTile spot a repeat without a search in the common case. Code that changes the list
 * must keep this bookkeeping true: release() a tile before erasing it, then call renumberFrom()
 * for the tiles that moved down. Clipping changes neither the tile nor the map.
 */
#include "kit/display/Tilemap.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

HELIX_DEFINE_CLASS(Tileset, "kit.display.Tileset", runtime::Object) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<Tileset>(a.size() > 0 ? a[0].as<BitmapData>() : nullptr);
   })
      .field("bitmapData", &Tileset::bitmapData)
      .rawMethod("addRect",
                 [](Tileset& t, runtime::Args a) {
                   auto rect = a.size() > 0 ? a[0].as<Rectangle>() : nullptr;
                   if (!rect) runtime::throwText("Tileset.addRect needs a rectangle");
                   return runtime::Dynamic(t.addRect(*rect));
                 })
      .property(
          "numRects", [](Tileset& t) { return t.numRects(); },
          [](Tileset&, const runtime::Dynamic&) { runtime::throwText("Field numRects of Tileset is read-only"); });
}

HELIX_DEFINE_CLASS(Tile, "kit.display.Tile", runtime::Object) {
  c.constructor<int, double, double, double, double, double>()
      .field("id", &Tile::id)
      .field("x", &Tile::x)
      .field("y", &Tile::y)
      .field("scaleX", &Tile::scaleX)
      .field("scaleY", &Tile::scaleY)
      .field("alpha", &Tile::alpha)
      .field("visible", &Tile::visible);
}

HELIX_DEFINE_CLASS(Tilemap, "kit.display.Tilemap", DisplayObject) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<Tilemap>(runtime::argAt<int>(a, 0), runtime::argAt<int>(a, 1),
                                      a.size() > 2 ? a[2].as<Tileset>() : nullptr, a.size() > 3 ? a[3].toBool() : true);
   })
      .field("tileset", &Tilemap::tileset)
      .field("smoothing", &Tilemap::smoothing)
      .method("addTile", &Tilemap::addTile)
      .method("getTileAt", &Tilemap::getTileAt)
      .rawMethod("removeTiles",
                 [](Tilemap& t, runtime::Args a) {
                   // A raw method gets the bare argument list, so the defaults of the C++ method
                   // are repeated here: a call without arguments removes all the tiles.
                   t.removeTiles(a.size() > 0 ? runtime::argAt<int>(a, 0) : 0,
                                 a.size() > 1 ? runtime::argAt<int>(a, 1) : std::numeric_limits<int>::max());
                   return runtime::Dynamic();
                 })
      .property(
          "numTiles", [](Tilemap& t) { return t.numTiles(); },
          [](Tilemap&, const runtime::Dynamic&) { runtime::throwText("Field numTiles of Tilemap is read-only"); });
}

Tileset::Tileset(BitmapDataPtr bitmapData, const std::vector<Rectangle>& rects)
    : bitmapData(std::move(bitmapData)), rects_(rects) {}

int Tileset::addRect(const Rectangle& rect) {
  rects_.push_back(rect);
  // Rectangles are appended and not removed, so an id stays valid for the life of the set.
  return numRects() - 1;
}

Tilemap::Tilemap(int width, int height, TilesetPtr tileset, bool smoothing)
    : tileset(std::move(tileset)), smoothing(smoothing), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

// Tiles are shared and can outlive the map. Without the release a surviving tile would keep a
// dangling owner_ and a count that is too high.
Tilemap::~Tilemap() {
  for (const auto& tile : tiles_) release(*tile);
}

// The owner's slot answers at once, and so does a tile held by no map. A tile added to map A and
// then to map B has B as owner and a count of 2, so A has to search its list to find it.
ptrdiff_t Tilemap::slotOf(const Tile& tile) const {
  if (tile.owner_ == this) return static_cast<ptrdiff_t>(tile.slot_);
  if (tile.maps_ == 0) return -1;
  // Another map took the tile since this one did, if this one holds it.
  for (size_t i = 0; i < tiles_.size(); ++i)
    if (tiles_[i].get() == &tile) return static_cast<ptrdiff_t>(i);
  return -1;
}

// Another map's ownership is left alone. After the owner lets go, slot_ is stale, but slotOf()
// reads it only when owner_ matches, and addTile() sets both together.
void Tilemap::release(Tile& tile) const {
  --tile.maps_;
  if (tile.owner_ == this) tile.owner_ = nullptr;
}

// Must run after the erase, since it stores the new indexes. Tiles owned by another map are
// skipped because their slot_ is an index into that map's list.
void Tilemap::renumberFrom(size_t from) {
  for (size_t i = from; i < tiles_.size(); ++i)
    if (tiles_[i]->owner_ == this) tiles_[i]->slot_ = i;
}

TilePtr Tilemap::addTile(const TilePtr& tile) {
  if (!tile) runtime::throwText("Tilemap.addTile needs a tile");
  // The slot is looked up before release(), which clears the owner it depends on. Adding A again
  // to A, B, C erases slot 0, renumbers B and C to 0 and 1, and appends A at 2, so a map lists a
  // tile at most once.
  if (const ptrdiff_t at = slotOf(*tile); at >= 0) {
    release(*tile);
    tiles_.erase(tiles_.begin() + at);
    renumberFrom(static_cast<size_t>(at));
  }
  tiles_.push_back(tile);
  // This map takes over as owner even if another one still holds the tile; that one then finds it
  // by searching.
  tile->owner_ = this;
  tile->slot_ = tiles_.size() - 1;
  ++tile->maps_;
  return tile;
}

void Tilemap::removeTiles(int begin, int end) {
  const int n = numTiles();
  begin = std::clamp(begin, 0, n);
  // Using begin as the lower bound makes a reversed range empty: with 10 tiles, (5, 2) becomes (5,
  // 5) and removes nothing.
  end = std::clamp(end, begin, n);
  // Released first, because the erase may drop the last reference to a tile.
  for (int i = begin; i < end; ++i) release(*tiles_[static_cast<size_t>(i)]);
  tiles_.erase(tiles_.begin() + begin, tiles_.begin() + end);
  renumberFrom(static_cast<size_t>(begin));
}

TilePtr Tilemap::getTileAt(int index) const {
  return index >= 0 && index < numTiles() ? tiles_[static_cast<size_t>(index)] : nullptr;
}

// Starts from the full rectangle in both spaces, trims left and top, then right and bottom,
// dividing each trim by the scale to get sheet pixels. `out` is written only when the result is
// true.
bool Tilemap::clipTile(const Tile& tile, ClippedTile& out) const {
  if (!tileset || !tile.visible || tile.alpha <= 0 || !tileset->hasRect(tile.id)) return false;
  const Rectangle r = tileset->getRect(tile.id);
  double sx = r.x, sy = r.y, sw = r.width, sh = r.height;
  double lx = tile.x, ly = tile.y, lw = sw * tile.scaleX, lh = sh * tile.scaleY;
  // Written as a negated test so that NaN is refused too. It also rules out a zero scale before
  // the divisions below.
  if (!(lw > 0) || !(lh > 0)) return false;
  const double mapW = width_, mapH = height_;
  // With x -10, scale 2 and a source 32 wide, the source starts 5 further in and is 27 wide, and
  // the target is 54 wide at 0. lx is reset last because the other steps need its old value.
  if (lx < 0) sx += -lx / tile.scaleX, sw -= -lx / tile.scaleX, lw += lx, lx = 0;
  if (ly < 0) sy += -ly / tile.scaleY, sh -= -ly / tile.scaleY, lh += ly, ly = 0;
  // With lx 80, scale 2, a source 32 wide and a map 100 wide, the target overhangs by 44, so the
  // source shrinks by 22 to 10 and the target to 20.
  if (lx + lw > mapW) sw -= (lx + lw - mapW) / tile.scaleX, lw = mapW - lx;
  if (ly + lh > mapH) sh -= (ly + lh - mapH) / tile.scaleY, lh = mapH - ly;
  // A tile wholly outside ends up with a zero or negative size here: x -100 with a width of 64
  // leaves -36.
  if (!(lw > 0) || !(lh > 0) || !(sw > 0) || !(sh > 0)) return false;
  out.source = Rectangle(sx, sy, sw, sh);
  out.target = Rectangle(lx, ly, lw, lh);
  return true;
}

}  // namespace kit
