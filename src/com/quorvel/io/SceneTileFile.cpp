/*
 * Decodes a tile file by checking that its table of record sizes fits, then finding each record by
 * adding up those sizes and cutting it into runs. Each length is tested before the bytes it covers
 * are read, and the first bad one throws, so a caller gets all the records asked for or an error.
 * Nothing is kept between calls.
 */
#include "com/quorvel/io/SceneTileFile.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::io {

namespace {

constexpr size_t RECORD_HEAD = 8;  // layer identifier and reserved word
constexpr size_t RUN_SIZE = 8;

// Bytes are widened to unsigned first, so a high byte of 0x80 or more is not shifted into an int's
// sign bit; FF FF FF FF gives -1.
int32_t int32At(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}
int16_t int16At(const uint8_t* p) { return int16_t(uint16_t(uint16_t(p[0]) << 8 | p[1])); }

[[noreturn]] void refuse(const std::string& file, const std::string& why) {
  runtime::throwText("Scene - Could not read " + file + ": " + why);
}

}  // namespace

std::vector<TileLayerRecord> readTileFileRecords(const uint8_t* bytes, size_t size, int32_t depth,
                                                 const std::string& file) {
  std::vector<TileLayerRecord> out;
  if (depth <= 0) return out;
  // Dividing the size avoids overflow in 4 * count: 10 bytes hold 2 whole sizes, so a depth of 3
  // is refused.
  const size_t count = size_t(depth);
  // Checked before anything is sized from the depth.
  if (!bytes || size / 4 < count)
    refuse(file, "its header of " + std::to_string(count) + " record sizes runs past the end of the file (" +
                     std::to_string(size) + " bytes)");
  out.reserve(count);
  size_t at = 4 * count;
  for (size_t i = 0; i < count; ++i) {
    const int32_t stated = int32At(bytes + 4 * i);
    const std::string which = "layer record " + std::to_string(i);
    // Compared while still signed, so a negative size is caught before the cast to size_t makes it
    // huge.
    if (stated < int32_t(RECORD_HEAD))
      refuse(file, which + " is " + std::to_string(stated) + " bytes long, less than its 8-byte head");
    const size_t length = size_t(stated);
    if (at > size || length > size - at)
      refuse(file, which + " (" + std::to_string(length) + " bytes from byte " + std::to_string(at) +
                       ") runs past the end of the file (" + std::to_string(size) + " bytes)");
    const uint8_t* record = bytes + at;
    // The division drops a partial run: 27 bytes give 2 runs and 3 bytes left over, which are
    // traced.
    const size_t runs = (length - RECORD_HEAD) / RUN_SIZE;
    if (RECORD_HEAD + RUN_SIZE * runs != length)
      runtime::trace("Scene - " + file + ": " + which + " is " + std::to_string(length) +
                     " bytes, not a whole number of runs; the next record is read where its size says it starts");
    TileLayerRecord layer;
    layer.layerID = int32At(record);
    layer.runs.reserve(runs);
    for (size_t k = 0; k < runs; ++k) {
      const uint8_t* run = record + RECORD_HEAD + RUN_SIZE * k;
      layer.runs.push_back({int16At(run), int16At(run + 2), int16At(run + 4), int16At(run + 6)});
    }
    out.push_back(std::move(layer));
    at += length;
  }
  return out;
}

}  // namespace quorvel::io
