// A file that carries its own type table, for the reader's stored-type mode.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "vrk/TestSchema.h"
#include "vrk/VrkTestBytes.h"

namespace vrktest {

// A file with a type table of three entries: "integer" (stated as 99
// bytes), "Pair" with fields x at 4, y at 0 and "nowhere" of the unknown type
// "Missing", and its parent "Later" (entry 2).
inline vrk::io::Bytes storedFile() {
  ByteBuilder b;
  b.i32(1).i32(vrktest::TEST_HASH).i32(24).i32(0).i32(1).i32(0);
  // 24: the table
  b.i32(3).i32(40).i32(56).i32(72);
  // 40: integer, 56: Pair, 72: Later (16 bytes each)
  b.i32(0).i32(0).i32(0).i32(99);
  b.i32(1).i32(2).i32(88).i32(8);
  b.i32(2).i32(3).i32(0).i32(0);
  // 88: Pair's fields
  b.i32(3).i32(4).i32(0).i32(4).i32(5).i32(0).i32(0).i32(6).i32(7).i32(0);
  // 128: strings
  const char* names[] = {"integer", "Pair", "Later", "", "x", "y", "nowhere", "Missing"};
  std::vector<int32_t> at;
  for (const char* n : names) at.push_back(int32_t(b.bytes.size())), b.i32(int32_t(strlen(n))).text(n);
  int32_t table = int32_t(b.bytes.size());
  b.i32(int32_t(at.size()));
  for (int32_t a : at) b.i32(a);
  vrktest::putInt(b.bytes, 12, table);
  return b.bytes;
}

}  // namespace vrktest
