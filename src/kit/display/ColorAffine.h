// ColorAffine: a colour transform or a chain of colour-matrix filters as one
// affine map of straight (not premultiplied) RGBA in 0..1, so the renderer
// and the software compositor apply a whole chain down the tree in one
// step. The clamping a chain would do between its steps is not kept.
//
// Depends on: ColorTransform, ColorMatrixFilter. Does not: touch pixels.
#pragma once

namespace kit {

class ColorTransform;
class ColorMatrixFilter;

struct ColorAffine {
  // out[i] = sum over j of m[i][j] * in[j], plus offset[i].
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  float offset[4] = {0, 0, 0, 0};
  // Only multipliers on the diagonal (what a colour transform can say).
  bool diagonal = true;

  static ColorAffine from(const ColorTransform& transform);
  static ColorAffine from(const ColorMatrixFilter& filter);
  // `inner` first, then this.
  ColorAffine after(const ColorAffine& inner) const;
  // Multiplies the alpha it gives by `alpha`.
  void scaleAlpha(float alpha);
  bool isIdentity() const;
  // `c` is straight RGBA, 0..1; the result is clamped to 0..1.
  void apply(float c[4]) const;
};

}  // namespace kit
