// A display filter that maps each pixel's channels through a 4 by 5 colour
// matrix, given as 20 values row by row (red, green, blue, alpha rows; each
// row the coefficients of R, G, B, A and an offset in 0..255 units).
//
// Depends on: runtime. Does not: draw; the renderer or a bitmap applies it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Object.h"

namespace kit {

class ColorMatrixFilter : public runtime::Object {
  HELIX_CLASS(ColorMatrixFilter)
 public:
  // Missing values are those of the identity; extra values are ignored.
  explicit ColorMatrixFilter(const std::vector<double>& values = {});

  const std::array<double, 20>& matrix() const { return matrix_; }

  // The colour a pixel 0xAARRGGBB (not premultiplied) becomes; every channel
  // is rounded and clamped to 0..255.
  uint32_t apply(uint32_t argb) const;
  void apply(std::span<uint32_t> pixels) const;

 private:
  std::array<double, 20> matrix_;
};

}  // namespace kit
