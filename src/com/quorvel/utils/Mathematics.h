// Integer and float clamping and rounding with the engine's own rules.
//
// `clamp` tests the lower bound first, so bounds given the wrong way round
// give min below min and max otherwise; `round` rounds halves away from zero.
//
// Depends on: runtime. Does not: check that min <= max.
#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace quorvel::utils {

class Mathematics : public runtime::Object {
  HELIX_CLASS(Mathematics)
 public:
  static int32_t clamp(int32_t value, int32_t min, int32_t max);
  static double fclamp(double value, double min, double max);
  static int32_t round(double value);
};

// Exists only as a named class.
class BuildDefines : public runtime::Object {
  HELIX_CLASS(BuildDefines)
};

}  // namespace quorvel::utils
