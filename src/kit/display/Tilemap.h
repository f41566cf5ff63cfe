// Tileset, Tile and Tilemap: many small pictures cut from one image and
// drawn as one batch. A Tileset is an image with numbered rectangles (ids
// 0, 1, 2 … in the order they are added); a Tile places one rectangle at a
// position with a scale and an opacity; a Tilemap is a display object of a
// fixed size that shows its tiles in order, clipped to that size.
//
// Depends on: DisplayObject, BitmapData, geometry. Does not: draw (the GL
// renderer and BitmapData::draw do) or need a GL context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"

namespace kit {

class Tilemap;

class Tileset : public runtime::Object {
  HELIX_CLASS(Tileset)
 public:
  explicit Tileset(BitmapDataPtr bitmapData = nullptr, const std::vector<Rectangle>& rects = {});

  BitmapDataPtr bitmapData;

  // The id of the new rectangle (the number of rectangles before it).
  int addRect(const Rectangle& rect);
  int numRects() const { return static_cast<int>(rects_.size()); }
  bool hasRect(int id) const { return id >= 0 && id < numRects(); }
  // An empty rectangle for an id that is not in the set.
  Rectangle getRect(int id) const { return hasRect(id) ? rects_[static_cast<size_t>(id)] : Rectangle(); }

 private:
  std::vector<Rectangle> rects_;
};
using TilesetPtr = std::shared_ptr<Tileset>;

class Tile : public runtime::Object {
  HELIX_CLASS(Tile)
 public:
  explicit Tile(int id = 0, double x = 0, double y = 0, double scaleX = 1, double scaleY = 1, double alpha = 1)
      : id(id), x(x), y(y), scaleX(scaleX), scaleY(scaleY), alpha(alpha) {}
  int id;
  double x, y, scaleX, scaleY, alpha;
  bool visible = true;

 private:
  friend class Tilemap;
  // Where the tile sits in the tilemap that took it last, so that the map
  // finds it without a search, and how many tilemaps hold it: only a tile
  // that another map took since needs a search.
  const Tilemap* owner_ = nullptr;
  size_t slot_ = 0;
  int maps_ = 0;
};
using TilePtr = std::shared_ptr<Tile>;

// A tile's part of the sheet (`source`) and where it lands in the tilemap
// (`target`), clipped to the tilemap's size with the source cut in step so the
// tile keeps its scale.
struct ClippedTile {
  Rectangle source, target;
};

class Tilemap : public DisplayObject {
  HELIX_CLASS(Tilemap)
 public:
  // Sizes below 0 count as 0.
  Tilemap(int width = 0, int height = 0, TilesetPtr tileset = nullptr, bool smoothing = true);
  ~Tilemap() override;
  // A tile knows its place in the map: a copy would break that.
  Tilemap(const Tilemap&) = delete;
  Tilemap& operator=(const Tilemap&) = delete;

  TilesetPtr tileset;
  bool smoothing;

  int tilemapWidth() const { return width_; }
  int tilemapHeight() const { return height_; }
  // Sizes below 0 count as 0; the tiles stay.
  void setSize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
  }

  // Null tiles are refused (a text error); a tile already in this map moves
  // to the end. A tile no other map holds is added in constant time.
  TilePtr addTile(const TilePtr& tile);
  // Removes tiles begin .. end-1 (clamped to the tiles there are).
  void removeTiles(int begin = 0, int end = std::numeric_limits<int>::max());
  int numTiles() const { return static_cast<int>(tiles_.size()); }
  // Null outside 0..numTiles-1.
  TilePtr getTileAt(int index) const;
  const std::vector<TilePtr>& tiles() const { return tiles_; }
  // False when the tile draws nothing: hidden, transparent, an unknown id, or
  // nothing left inside the tilemap.
  bool clipTile(const Tile& tile, ClippedTile& out) const;

  Rectangle localBounds() const override { return Rectangle(0, 0, width_, height_); }

 private:
  // The index of `tile` in this map, or -1.
  ptrdiff_t slotOf(const Tile& tile) const;
  // `tile` no longer counts this map; the caller takes it out of the list.
  void release(Tile& tile) const;
  // Tiles from `from` on take their new places after a removal.
  void renumberFrom(size_t from);

  int width_, height_;
  std::vector<TilePtr> tiles_;
};
using TilemapPtr = std::shared_ptr<Tilemap>;

}  // namespace kit
