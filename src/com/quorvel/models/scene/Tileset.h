// A tileset resource: one sheet of equally sized tiles and one `Tile` per
// tile identifier, kept at the index of its identifier (identifiers without
// a tile leave an empty entry).
//
// Loading graphics brings in the sheet image and each tile's own frame
// strip, and builds the display tile sheet (`flTileset`) over a bordered
// copy of the sheet, in which every tile is ringed by a one-pixel border
// repeating its edge pixels so that filtering at tile edges never picks up
// the neighbouring tile. `sheetMap` gives each tile's rectangle id in it.
//
// At every scale the converted sheet and the tiles' source rectangles use
// one tile size in screen pixels: the tile size times SCALE, truncated.
//
// Depends on: the resource base, Tile, the engine settings' scale and image
// folder, the configuration (disposeImages), the kit's assets and tile
// sheets. Does not: read records (the tileset reader does) or draw (the
// tile layer does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "com/quorvel/models/Resource.h"
#include "com/quorvel/models/scene/Tile.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilemap.h"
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
  // at the given size for an identifier without a tile. Written into
  // `temp`; the result is a copy.
  std::shared_ptr<kit::Rectangle> getImageSourceForTile(int32_t tileID, int32_t tileWidth, int32_t tileHeight) const;
  // The same rectangle as a value, touching no shared state.
  kit::Rectangle imageSourceForTile(int32_t tileID, int32_t tileWidth, int32_t tileHeight) const;
  // Rebuilds `sheetMap` and, when the sheet image is present, `flTileset`
  // over its bordered copy.
  void setupFLTileset();
  // The bordered copy of a sheet image (null for none). A tile size of 0
  // or below at the current scale cuts no tiles: the copy is then a
  // transparent image of the sheet's size, traced.
  kit::BitmapDataPtr convertPixels(const kit::BitmapDataPtr& image) const;

  // A tile side in screen pixels: `size` × SCALE truncated, 0 when that is
  // not a positive finite number.
  static int32_t scaledSize(int32_t size);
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
  kit::TilesetPtr flTileset;
  // Tile ID to its rectangle id in `flTileset`, in tile order. Kept when the
  // graphics are unloaded.
  tsl::ordered_map<int32_t, int32_t> sheetMap;

  // Scratch rectangle of `getImageSourceForTile`, shared by every tileset.
  static inline std::shared_ptr<kit::Rectangle> temp = std::make_shared<kit::Rectangle>();
};

}  // namespace quorvel::models::scene
