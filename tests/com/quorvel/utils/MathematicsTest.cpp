/*
 * Pins the numeric helpers at awkward inputs: reversed bounds, halves of either sign and NaN. The
 * case tables print the failing input beside the result.
 */
#include "com/quorvel/utils/Mathematics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Class.h"

namespace {

using quorvel::utils::Mathematics;

// With lo 10 and hi 0, 5 is below 10 and gives 10 at once, while 20 passes the lower test and is
// then cut to 0.
TEST(MathematicsTest, ClampTestsLowerBoundFirst) {
  struct Case {
    int32_t v, lo, hi, want;
  };
  for (const Case& c : {Case{7, 0, 5, 5}, Case{-1, 0, 5, 0}, Case{3, 0, 5, 3}, Case{-5, 10, 0, 10}, Case{5, 10, 0, 10},
                        Case{20, 10, 0, 0}})
    EXPECT_EQ(Mathematics::clamp(c.v, c.lo, c.hi), c.want) << c.v << " " << c.lo << " " << c.hi;
}

TEST(MathematicsTest, FclampWithReversedBounds) {
  EXPECT_EQ(Mathematics::fclamp(5, 10, 0), 10);
  EXPECT_EQ(Mathematics::fclamp(-5, 10, 0), 10);
  EXPECT_EQ(Mathematics::fclamp(20, 10, 0), 0);
  EXPECT_EQ(Mathematics::fclamp(0.5, 0, 1), 0.5);
}

// Adding a half and flooring would turn -2.5 into -2.
TEST(MathematicsTest, RoundHalvesAwayFromZero) {
  struct Case {
    double v;
    int32_t want;
  };
  for (const Case& c :
       {Case{2.5, 3}, Case{-2.5, -3}, Case{2.49, 2}, Case{-0.4, 0}, Case{0.5, 1}, Case{0, 0}, Case{std::nan(""), 0}})
    EXPECT_EQ(Mathematics::round(c.v), c.want) << c.v;
}

TEST(MathematicsTest, ClassesCarryTheirNames) {
  EXPECT_EQ(Mathematics::staticClass().name(), "com.quorvel.utils.Mathematics");
  EXPECT_EQ(quorvel::utils::BuildDefines::staticClass().name(), "com.quorvel.utils.BuildDefines");
}

}  // namespace
