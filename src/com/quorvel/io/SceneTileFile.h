// The bytes of a scene's tile file ("scene-<id>.scn") read into plain
// records: the file holds `depth` big-endian 32-bit record sizes, then the
// records back to back; a record is a layer identifier, a reserved word and
// runs of cells (autotile value, tileset identifier, tile identifier, run
// length; 16 bits each). The depth comes from the scene's record file.
//
// Every record is read from where the header says it starts: its runs are
// the whole 8-byte runs of its stated size, and the next record begins at
// this one's start plus that size, so a record with odd bytes at its end
// cannot shift the records after it. A stated size below 8, a size or a
// header running past the end of the file is a text error naming the file;
// an odd size is traced.
//
// Depends on: runtime (errors and traces). Does not: look tilesets up or
// make tile layers (the scene reader does, from these records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::io {

struct TileRun {
  int16_t autotile = 0;
  int16_t tilesetID = -1;
  int16_t tileID = 0;
  int16_t length = 0;
};

struct TileLayerRecord {
  int32_t layerID = 0;
  std::vector<TileRun> runs;
};

// `file` names the file in errors and traces. A depth of 0 or less reads
// nothing; bytes after the last record are never read.
std::vector<TileLayerRecord> readTileFileRecords(const uint8_t* bytes, size_t size, int32_t depth,
                                                 const std::string& file);

}  // namespace quorvel::io
