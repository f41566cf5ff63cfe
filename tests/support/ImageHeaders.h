// The first bytes of image files that claim a size and hold no pixels: enough
// for a reader that checks the size from the header, while any attempt to
// decode them fails.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A PNG signature and its IHDR chunk (8-bit RGBA), with a correct checksum.
inline std::vector<uint8_t> pngHeaderClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto bigEndian = [&png](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(value >> shift));
  };
  bigEndian(13);
  const size_t chunkStart = png.size();
  for (char c : std::string("IHDR")) png.push_back(static_cast<uint8_t>(c));
  bigEndian(width);
  bigEndian(height);
  png.insert(png.end(), {8, 6, 0, 0, 0});
  bigEndian(static_cast<uint32_t>(crc32(0, png.data() + chunkStart, static_cast<uInt>(png.size() - chunkStart))));
  return png;
}

// A GIF's signature and logical screen descriptor, without a palette.
inline std::vector<uint8_t> gifHeaderClaiming(uint16_t width, uint16_t height) {
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  for (uint16_t side : {width, height}) {
    gif.push_back(static_cast<uint8_t>(side & 0xFF));
    gif.push_back(static_cast<uint8_t>(side >> 8));
  }
  gif.insert(gif.end(), {0, 0, 0});
  return gif;
}

}  // namespace testing_support
