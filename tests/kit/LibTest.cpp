#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "kit/Lib.h"

namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

TEST(LibTest, TheTimerReadsTheSixtyFourBitCountWrappedToThirtyTwoBits) {
  struct Case {
    int64_t count;
    int32_t reads;
  };
  const std::vector<Case> cases = {
      {0, 0},
      {(int64_t{1} << 31) - 1, MAX},  // the last positive reading
      {int64_t{1} << 31, MIN},        // 24.8 days: the wrap
      {(int64_t{1} << 32) + 5, 5},    // 49.7 days: round again
      {(int64_t{1} << 31) + 1500, MIN + 1500},
  };
  int64_t now = 0;
  kit::Lib::setTimer([&] { return now; });
  for (const auto& c : cases) {
    now = c.count;
    EXPECT_EQ(kit::Lib::getTimer(), c.reads) << c.count;
    EXPECT_EQ(kit::Lib::getTimer64(), c.count);
  }
  kit::Lib::setTimer({});
}

TEST(LibTest, TheDifferenceOfTwoReadingsIsRightAcrossTheWrap) {
  struct Case {
    double later, earlier, difference;
  };
  const std::vector<Case> cases = {
      {1016, 1000, 16},
      {1000, 1016, -16},           // a clock that went back stays behind
      {MIN + 6.0, MAX - 3.0, 10},  // a frame across the wrap
      {MAX - 3.0, MIN + 6.0, -10},
      {MIN + 198.5, MAX - 0.5, 200},  // the loop's times are numbers, not only integers
      {0, MIN, MIN},                  // half a turn reads as half a turn back
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(kit::Lib::timerDifference(c.later, c.earlier), c.difference) << c.later << " - " << c.earlier;
}

}  // namespace
