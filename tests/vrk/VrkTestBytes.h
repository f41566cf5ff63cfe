// Hand-written bytes for the resource-format tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "vrk/io/VrkIO.h"

namespace vrktest {

// Appends the big-endian bytes of 32-bit integers and single bytes.
struct ByteBuilder {
  vrk::io::Bytes bytes;
  // Keeps the low 32 bits, so -1 becomes FF FF FF FF.
  ByteBuilder& i32(int64_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(uint8_t(u >> s));
    return *this;
  }
  ByteBuilder& u8(std::initializer_list<int> values) {
    for (int v : values) bytes.push_back(uint8_t(v));
    return *this;
  }
  // Adds no length or terminator; callers write the length first.
  ByteBuilder& text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};

// Overwrites four bytes in place; at() throws std::out_of_range past the end instead of growing
// the buffer.
inline void putInt(vrk::io::Bytes& bytes, size_t at, int64_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) bytes.at(at + size_t(k)) = uint8_t(u >> (24 - 8 * k));
}

// The inverse of putInt: FF FF FF FE reads as -2.
inline int32_t getInt(const vrk::io::Bytes& bytes, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = v << 8 | bytes.at(at + size_t(k));
  return static_cast<int32_t>(v);
}

}  // namespace vrktest
