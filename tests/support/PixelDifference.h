// How far two 0xAARRGGBB pixels lie apart: the largest difference of any
// of their four channels, for tests that allow a driver's rounding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace testing_support {

inline int channelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

}  // namespace testing_support
