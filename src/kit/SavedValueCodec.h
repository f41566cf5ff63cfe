// The on-disk form of saved data: a versioned, self-describing binary
// encoding of dynamic values.
//
//   "HXSO" magic, version byte 1, then one value:
//   tag byte + payload, big-endian — 0 null, 1 false, 2 true, 3 int32,
//   4 float64, 5 string (u32 length + UTF-8), 6 array (u32 count + values),
//   7 string map (u32 count + (string, value) pairs), 8 int map (u32 count +
//   (int32, value) pairs).
//
// Functions, objects and object-keyed maps cannot be stored: encoding them is
// a text error, so a save that cannot be written says so. Decoding checks
// every length against the bytes and limits nesting, so a damaged file is a
// text error, never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Dynamic.h"

namespace kit {

std::vector<uint8_t> encodeSavedValue(const runtime::Dynamic& value);
runtime::Dynamic decodeSavedValue(std::span<const uint8_t> bytes);

}  // namespace kit
