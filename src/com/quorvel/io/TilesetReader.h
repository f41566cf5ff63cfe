// Reads a tileset record into a tileset with its tiles, each placed at the
// index of its own identifier. Tile durations are rounded down to a multiple
// of 10 ms; a tile's autotile format comes from the game model.
//
// Depends on: the record classes, the tileset and tile models, the game
// model. Does not: keep anything of the record once `read` returns.
#pragma once

#include "com/quorvel/io/AbstractReader.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/models/scene/Tileset.h"

namespace quorvel::io {

class TilesetReader : public RecordReader<vrk::VrkTileset> {
  HELIX_CLASS(TilesetReader)
 public:
  static constexpr int32_t MAX_TILE_ID = 32767;
  // Loads the tileset's graphics before returning when its atlas is active.
  // A tile whose identifier is negative or above MAX_TILE_ID has no place in
  // the tiles and is skipped with a trace naming the tileset and the
  // identifier.
  std::shared_ptr<models::Resource> read(const runtime::Dynamic& record) const override;
  std::shared_ptr<models::scene::Tile> readTile(vrk::VrkTile& tile, models::scene::Tileset& tileset) const;
};

}  // namespace quorvel::io
