// Utf8: one code point appended to a string as UTF-8, for text built from
// character codes (key names, font glyph strings).
//
// Depends on: nothing. Does not: validate or decode UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

// Codes below 0 or above 0x10FFFF append nothing.
inline void appendUtf8(std::string& out, int32_t code) {
  if (code < 0 || code > 0x10FFFF) return;
  const auto u = static_cast<uint32_t>(code);
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace runtime
