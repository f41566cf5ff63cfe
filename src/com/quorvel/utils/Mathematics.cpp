/*
 * Stateless integer and floating-point helpers, registered by name so that scripts call the same
 * functions as C++ code.
 */
#include "com/quorvel/utils/Mathematics.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace quorvel::utils {

int32_t Mathematics::clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

double Mathematics::fclamp(double value, double min, double max) {
  // A NaN value fails both comparisons and comes back as NaN.
  if (value < min) return min;
  return max < value ? max : value;
}

int32_t Mathematics::round(double value) {
  // Zero and NaN fail both tests below and leave this at 0; -2.5 shifts to -3.0, and 2.4 to 2.9,
  // which truncates to 2.
  double shifted = 0;
  if (value > 0)
    shifted = value + 0.5;
  else if (value < 0)
    shifted = value - 0.5;
  return runtime::truncToInt(shifted);
}

HELIX_DEFINE_CLASS(Mathematics, "com.quorvel.utils.Mathematics", runtime::Object) {
  c.staticMethod("clamp", &Mathematics::clamp)
      .staticMethod("fclamp", &Mathematics::fclamp)
      .staticMethod("round", &Mathematics::round);
}

HELIX_DEFINE_CLASS(BuildDefines, "com.quorvel.utils.BuildDefines", runtime::Object) {}

}  // namespace quorvel::utils
