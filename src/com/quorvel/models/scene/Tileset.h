// A tileset resource: one sheet of equally sized tiles and one `Tile` per
// tile identifier, kept at the index of its identifier (identifiers without
// a tile leave an empty entry).
//
// Loading graphics brings in the sheet image and each tile's own frame
// strip; the bordered copy of the sheet and the display tile sheets built
// from it come with the tile layer's drawing.
//
// Depends on: the resource base, Tile, the engine settings' scale and image folder, the
// kit's assets. Does not: read records (the tileset reader does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/models/Resource.h"
#include "com/quorvel/models/scene/Tile.h"
#include "kit/display/BitmapData.h"
#include "kit/geom/Point.h"

namespace quorvel::models::scene {

class Tileset : public Resource {
  HELIX_CLASS(Tileset)
 public:
  // A sheet needs at least one frame across and down: anything else is a
  // text error naming the tileset, since frames are found by dividing by it.
  Tileset(int32_t ID, int32_t atlasID, std::string name, int32_t framesAcross, int32_t framesDown, int32_t tileWidth,
          int32_t tileHeight, bool readableImages, std::vector<std::shared_ptr<Tile>> tiles);

  // Loads the sheet and every tile's images; nothing when already loaded.
  void loadGraphics() override;
  void unloadGraphics() override;
  // -1 reloads the whole tileset and marks every tile changed; a tile
  // identifier reloads that tile only. Either way the tile layers redraw.
  void reloadGraphics(int32_t tileID) override;

  // The rectangle of a tile inside the bordered copy of the sheet, (0, 0)
  // at the given size for an identifier without a tile.
  std::shared_ptr<kit::Rectangle> getImageSourceForTile(int32_t tileID, int32_t tileWidth, int32_t tileHeight) const;
  // The tile of an identifier, or null.
  std::shared_ptr<Tile> tileAt(int32_t tileID) const;

  // "assets/graphics/<scale folder>/tileset-<ID>.png".
  std::string sheetPath() const;

  int32_t framesAcross;
  int32_t framesDown;
  int32_t tileWidth;
  int32_t tileHeight;
  std::vector<std::shared_ptr<Tile>> tiles;
  bool readableImages;
  kit::BitmapDataPtr pixels;
  bool graphicsLoaded = false;
};

}  // namespace quorvel::models::scene
