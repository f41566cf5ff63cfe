/*
 * Builds a tileset from its record, then its tiles one by one. `read` rejects identifiers out of
 * range before `readTile` does any work, and grows the tile array as larger identifiers turn up.
 * `readTile` looks up the autotile format in the game model, so the formats have to be there
 * before a tileset is read.
 */
#include "com/quorvel/io/TilesetReader.h"

#include "com/quorvel/models/GameModel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

using models::scene::Tile;
using models::scene::Tileset;

std::shared_ptr<models::Resource> TilesetReader::read(const runtime::Dynamic& record) const {
  auto view = record.as<vrk::VrkTileset>();
  auto& r = *runtime::checked(view);
  // Made before the tiles and held by a shared pointer, because `readTile` gets each tile's owner
  // from it through weak_from_this.
  auto tileset =
      std::make_shared<Tileset>(r.getId(), r.getAtlasID(), r.getName(), r.getAcross(), r.getDown(), r.getTileWidth(),
                                r.getTileHeight(), r.getReadableImages(), std::vector<std::shared_ptr<Tile>>());
  auto& tiles = r.getTiles();
  for (int32_t i = 0, n = tiles.length(); i < n; ++i) {
    auto& tile = tiles.next();
    const int32_t id = tile.getId();
    // Tiles are stored at their identifier; scene tile files name tiles in
    // 16 bits, so a larger one could never be placed and would only make
    // the array huge.
    if (id < 0 || id > MAX_TILE_ID) {
      runtime::trace("Tileset " + tileset->sID + " - skipped a tile with the id " + std::to_string(id) +
                     " outside 0 to " + std::to_string(MAX_TILE_ID));
      continue;
    }
    // Placed by identifier: the gaps stay empty and a later duplicate wins.
    auto built = readTile(tile, *tileset);
    // Grows only when needed: identifiers 3 then 1 give a size of 4, with 0 and 2 left null.
    if (size_t(id) >= tileset->tiles.size()) tileset->tiles.resize(size_t(id) + 1);
    tileset->tiles[size_t(id)] = std::move(built);
  }
  if (tileset->isAtlasActive()) tileset->loadGraphics();
  return tileset;
}

std::shared_ptr<Tile> TilesetReader::readTile(vrk::VrkTile& tile, Tileset& tileset) const {
  std::vector<int32_t> durations;
  auto& stored = tile.getDurations();
  for (int32_t i = 0, n = stored.length(); i < n; ++i) durations.push_back(roundDuration(stored.readInt()));

  std::shared_ptr<models::scene::AutotileFormat> format;
  // -1 means no autotile; an identifier the game model does not know also leaves the format null.
  if (const int32_t formatID = tile.getAutotile(); formatID != -1) {
    const auto& formats = models::GameModel::get()->autotileFormats;
    if (auto at = formats.find(formatID); at != formats.end()) format = at->second;
  }

  // Stays null for an empty merge list. Otherwise each identifier is both key and value, so
  // duplicates collapse into one entry.
  runtime::IntMapPtr mergeSet;
  auto& merge = tile.getAutotileMerge();
  if (merge.length() > 0) {
    mergeSet = std::make_shared<runtime::DynIntMap>();
    for (int32_t i = 0, n = merge.length(); i < n; ++i) {
      const int32_t id = merge.readInt();
      mergeSet->items[id] = id;
    }
  }
  // The owner is null if the tileset is not held by a shared pointer.
  return std::make_shared<Tile>(tile.getId(), tile.getCollision(), tile.getMetadata(), tile.getFrames(),
                                std::move(durations), std::move(format), std::move(mergeSet),
                                std::static_pointer_cast<Tileset>(tileset.weak_from_this().lock()));
}

HELIX_DEFINE_CLASS(TilesetReader, "com.quorvel.io.TilesetReader", AbstractReader) {
  c.constructor<>().rawMethod("readTile", [](TilesetReader& reader, runtime::Args args) -> runtime::Dynamic {
    auto tile = runtime::argAt<std::shared_ptr<vrk::VrkTile>>(args, 0);
    auto tileset = runtime::argAt<std::shared_ptr<Tileset>>(args, 1);
    return runtime::Dynamic(reader.readTile(*runtime::checked(tile), *runtime::checked(tileset)));
  });
}

}  // namespace quorvel::io
