// The on-disk form of saved data: a versioned, self-describing binary
// encoding of dynamic values.
//
//   "HXSO" magic, version byte 2, the payload's length (u32) and its CRC-32
//   (u32, zlib's), then the payload: one value, a tag byte and its data,
//   big-endian — 0 null, 1 false, 2 true, 3 int32, 4 float64, 5 string
//   (u32 length + UTF-8), 6 array (u32 count + values), 7 string map (u32
//   count + (string, value) pairs), 8 int map (u32 count + (int32, value)
//   pairs).
//
// Version 1 files (magic, version byte 1, then the value with no length or
// checksum) are still read as they always were.
//
// Functions, objects and object-keyed maps cannot be stored: encoding them is
// a text error, so a save that cannot be written says so. Decoding checks the
// length and the checksum first, so a changed byte is found rather than read
// as different data, then every length against the bytes, and limits
// nesting: a damaged file is a text error, never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Dynamic.h"

namespace kit {

// The version that encodeSavedValue writes.
inline constexpr int SAVED_DATA_VERSION = 2;

std::vector<uint8_t> encodeSavedValue(const runtime::Dynamic& value);
runtime::Dynamic decodeSavedValue(std::span<const uint8_t> bytes);
// The format version of bytes that start as saved data, or -1 for bytes that
// do not: a version above SAVED_DATA_VERSION is a save of a newer game, not
// a damaged one.
int savedDataVersion(std::span<const uint8_t> bytes);

}  // namespace kit
