/*
 * Builds affine colour maps from a colour transform or a colour matrix, chains two into one and
 * applies the result to a single colour. The diagonal flag travels with each map and lets after()
 * skip the sums that must be zero, so code that writes an entry off the diagonal has to clear it.
 */
#include "kit/display/ColorAffine.h"

#include <algorithm>

#include "kit/ColorMatrixFilter.h"
#include "kit/geom/ColorTransform.h"

namespace kit {

ColorAffine ColorAffine::from(const ColorTransform& t) {
  ColorAffine a;
  a.m[0][0] = static_cast<float>(t.redMultiplier);
  a.m[1][1] = static_cast<float>(t.greenMultiplier);
  a.m[2][2] = static_cast<float>(t.blueMultiplier);
  a.m[3][3] = static_cast<float>(t.alphaMultiplier);
  // Most objects have no offsets: no division for them (the renderer
  // works this out for every object it draws).
  const double offsets[4] = {t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset};
  for (int i = 0; i < 4; ++i)
    if (offsets[i] != 0) a.offset[i] = static_cast<float>(offsets[i] / 255);
  return a;
}

ColorAffine ColorAffine::from(const ColorMatrixFilter& filter) {
  ColorAffine a;
  const auto& v = filter.matrix();
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) a.m[i][j] = static_cast<float>(v[static_cast<size_t>(i * 5 + j)]);
    // Each matrix row holds four factors and then an offset on the 0..255 scale: green's offset is
    // v[9], and 51 there becomes 0.2.
    a.offset[i] = static_cast<float>(v[static_cast<size_t>(i * 5 + 4)] / 255);
  }
  bool diagonal = true;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (i != j && a.m[i][j] != 0) diagonal = false;
  a.diagonal = diagonal;
  return a;
}

// Works out this(inner(c)): inner's offsets pass through this map's factors before this map's own
// are added. Multiplier 0.5 and offset 0.1 after 0.8 and 0.2 give multiplier 0.4 and offset 0.1 +
// 0.5 * 0.2 = 0.2.
ColorAffine ColorAffine::after(const ColorAffine& inner) const {
  ColorAffine r;
  if (diagonal && inner.diagonal) {
    // Colour transforms down the tree: only the diagonal and the offsets
    // are not zero, so the rest of the product is zero.
    for (int i = 0; i < 4; ++i) {
      r.m[i][i] = m[i][i] * inner.m[i][i];
      r.offset[i] = offset[i] + m[i][i] * inner.offset[i];
    }
    return r;
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[i][k] * inner.m[k][j];
      r.m[i][j] = sum;
    }
    float off = offset[i];
    for (int k = 0; k < 4; ++k) off += m[i][k] * inner.offset[k];
    r.offset[i] = off;
  }
  r.diagonal = diagonal && inner.diagonal;
  return r;
}

void ColorAffine::scaleAlpha(float alpha) {
  for (float& v : m[3]) v *= alpha;
  offset[3] *= alpha;
}

bool ColorAffine::isIdentity() const {
  for (int i = 0; i < 4; ++i) {
    if (offset[i] != 0) return false;
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
  }
  return true;
}

void ColorAffine::apply(float c[4]) const {
  // Each row reads all four inputs, so results wait here until the last is done.
  float out[4];
  for (int i = 0; i < 4; ++i)
    out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2] + m[i][3] * c[3] + offset[i], 0.0f, 1.0f);
  for (int i = 0; i < 4; ++i) c[i] = out[i];
}

}  // namespace kit
