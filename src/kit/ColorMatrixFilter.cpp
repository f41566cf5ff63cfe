/*
 * Recolours pixels by multiplying their four channels with a matrix that starts as the identity
 * and is overwritten by the given values. The span overload runs the single-pixel one over a
 * buffer in place, and the class factory builds a filter from a dynamic array.
 */
#include "kit/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(ColorMatrixFilter, "kit.ColorMatrixFilter", runtime::Object) {
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
    std::vector<double> values;
    if (!args.empty() && args[0].isArray()) {
      for (const auto& v : args[0].asArray().items) values.push_back(v.toFloat());
    }
    return std::make_shared<ColorMatrixFilter>(values);
  });
}

ColorMatrixFilter::ColorMatrixFilter(const std::vector<double>& values) {
  matrix_ = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  // Five values, for example, replace just the red row.
  std::copy_n(values.begin(), std::min(values.size(), matrix_.size()), matrix_.begin());
}

static uint32_t channel(double v) {
  // NaN is caught first, as rounding it has no defined result.
  if (std::isnan(v)) return 0;
  return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
}

uint32_t ColorMatrixFilter::apply(uint32_t argb) const {
  const double in[4] = {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
                        double(argb >> 24)};
  uint32_t out[4];
  for (int row = 0; row < 4; ++row) {
    // Each row takes five entries, so blue, row 2, starts at index 10.
    const double* m = &matrix_[row * 5];
    out[row] = channel(m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4]);
  }
  return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

void ColorMatrixFilter::apply(std::span<uint32_t> pixels) const {
  for (auto& p : pixels) p = apply(p);
}

}  // namespace kit
