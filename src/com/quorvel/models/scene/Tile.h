// One tile of a tileset: its frame in the sheet, collision shape, metadata,
// frame durations and autotile format. Tiles are shared by every cell that
// shows them, so an animated tile's clock, kept here, moves all its cells
// together. A tile with an autotile format owns one variant tile per
// variant of the format.
//
// An animated tile or an autotile variant draws from a strip of its own
// (frames side by side, no border) through `data`, a display tile sheet
// with rectangle id i for frame i. An autotile cuts one strip per variant
// from its autotile image, each variant assembled from four quarter tiles.
//
// Depends on: the tileset (its owner), the autotile format, the engine
// settings' scale, pause flag and image folder, the kit's assets and tile
// sheets. Does not: draw (the tile layer does) or pick a cell's variant
// (the tile layer's autotiling does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/models/scene/AutotileFormat.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilemap.h"
#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace quorvel::models::scene {

class Tileset;

class Tile : public runtime::Object {
  HELIX_CLASS(Tile)
 public:
  // Loads the tile's graphics at once when the parent's atlas is active.
  // `autotileMergeSet` (tile identifier to itself) is kept only with a format.
  Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex, std::vector<int32_t> durations,
       std::shared_ptr<AutotileFormat> autotileFormat, runtime::IntMapPtr autotileMergeSet,
       std::weak_ptr<Tileset> parent);

  bool isAnimated() const { return durations.size() >= 2; }

  // Advances the animation clock by `elapsed` milliseconds, at most one
  // frame per call; nothing for a one-frame tile or while the engine pauses.
  void update(double elapsed);
  // The current frame's rectangle inside the tile's own frame strip, sized
  // by the tile size times SCALE truncated (as the tileset's sheet is).
  std::shared_ptr<kit::Rectangle> getSource(int32_t tileWidth, int32_t tileHeight) const;
  // The same rectangle as a value.
  kit::Rectangle sourceFor(int32_t tileWidth, int32_t tileHeight) const;

  // Loads the tile's own frame strip when it is animated or an autotile
  // and builds `data` (for an autotile: the variants' strips and sheets).
  void loadGraphics();
  // Drops `pixels` and `data` of the tile and of its variants.
  void unloadGraphics();
  // Takes `image` as the tile's frame strip and builds `data`, one
  // rectangle per frame; leaves `currFrame` on the last frame.
  void loadAnimationPixels(const kit::BitmapDataPtr& image);
  // Cuts one frame strip per variant of `format` from the autotile image
  // (null entries for variants that cannot be cut, traced).
  std::vector<kit::BitmapDataPtr> createAutotileAnimations(const kit::BitmapDataPtr& image,
                                                           const std::shared_ptr<AutotileFormat>& format);
  // Points `dummyRect` at the quarter that `corner` names (quarter-tile
  // units), `xOffset` pixels into the image, and returns it.
  std::shared_ptr<kit::Rectangle> sourceRect(const kit::PointPtr& corner, int32_t xOffset);

  // "assets/graphics/<scale folder>/tileset-<tileset>-<tile>.png".
  std::string stripPath() const;

  int32_t tileID;
  int32_t collisionID;
  std::string metadata;
  int32_t frameIndex;
  // Not owned: the tileset owns its tiles. Weak, so a tile kept by a script
  // after its tileset is gone reads a null parent instead of a dangling one.
  std::weak_ptr<Tileset> parent;
  std::shared_ptr<AutotileFormat> autotileFormat;
  std::vector<std::shared_ptr<Tile>> autotiles;
  runtime::IntMapPtr autotileMergeSet;
  kit::BitmapDataPtr pixels;
  std::vector<int32_t> durations;
  int32_t currFrame = 0;
  int32_t currTime = 0;
  bool updateSource = false;
  kit::TilesetPtr data;

  // Scratch rectangle of the autotile cutting, shared by every tile; valid
  // until the next cut.
  static inline std::shared_ptr<kit::Rectangle> dummyRect = std::make_shared<kit::Rectangle>();
};

}  // namespace quorvel::models::scene
