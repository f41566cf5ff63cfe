// ColorMatrix: builds a 4 by 5 colour matrix step by step (brightness,
// contrast, saturation, hue, tint, channel mixes, colour-vision deficiency
// simulation) and turns it into the display kit's colour-matrix filter.
//
// Each concatenating operation multiplies its own matrix N into the current
// matrix M so that N applies first: the colour part becomes M·N and the
// offsets become M·n + m, so offsets already in the matrix are kept.
//
// Depends on: ARGB (applyMatrix), kit::ColorMatrixFilter.
#pragma once

#include <array>
#include <memory>

#include "com/quorvel/utils/ARGB.h"
#include "com/quorvel/utils/ColorDeficiencyTypes.h"
#include "kit/ColorMatrixFilter.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::utils {

class ColorMatrix : public runtime::Object {
  HELIX_CLASS(ColorMatrix)
 public:
  using Values = std::array<double, 20>;  // row by row

  static constexpr double LUMA_R = 0.212671, LUMA_G = 0.71516, LUMA_B = 0.072169;
  static constexpr double LUMA_R2 = 0.3086, LUMA_G2 = 0.6094, LUMA_B2 = 0.082;
  static constexpr double INV3 = 1.0 / 3.0;

  ColorMatrix();

  // Entry of row i (1..4), column j (1..5), as the fields m11 … m45 name them.
  double& at(int i, int j) { return m_[(i - 1) * 5 + (j - 1)]; }
  double at(int i, int j) const { return m_[(i - 1) * 5 + (j - 1)]; }
  const Values& values() const { return m_; }

  using Ptr = std::shared_ptr<ColorMatrix>;

  Ptr adjustBrightnessRGB(double r, double g, double b);
  Ptr adjustBrightness(double v) { return adjustBrightnessRGB(v, v, v); }
  Ptr adjustContrastRGB(double r, double g, double b);
  Ptr adjustContrast(double v) { return adjustContrastRGB(v, v, v); }
  Ptr adjustAlphaContrast(double v);
  Ptr adjustSaturation(double s);
  Ptr adjustHue(double degrees);
  Ptr colorize(int32_t rgb, double amount = 1);
  Ptr desaturate();
  Ptr average(double r = 0.33333333, double g = 0.33333333, double b = 0.33333333);
  Ptr invert();
  Ptr invertAlpha();
  Ptr luminance2Alpha();
  Ptr rgb2Alpha(double r, double g, double b);
  Ptr averageRGB2Alpha();
  Ptr threshold(double t, double factor = 256);
  Ptr thresholdAlpha(double t, double factor = 256);
  Ptr setAlpha(double a);
  Ptr setMultiplicators(double r = 1, double g = 1, double b = 1, double a = 1);
  Ptr setChannels(int32_t r = 1, int32_t g = 2, int32_t b = 4, int32_t a = 8);
  Ptr applyColorDeficiency(const std::shared_ptr<ColorDeficiencyTypes>& type);

  void mul(const Values& n);
  Ptr identity();
  void set(const Values& values) { m_ = values; }
  Ptr clearChannels(bool red = false, bool green = false, bool blue = false, bool alpha = false);
  Ptr shearRed(double g, double b);
  Ptr shearGreen(double r, double b);
  Ptr shearBlue(double r, double g);
  Ptr rotateRed(double degrees);
  Ptr rotateGreen(double degrees);
  Ptr rotateBlue(double degrees);
  void initHue();
  Ptr rotateHue(double degrees);
  std::shared_ptr<kit::ColorMatrixFilter> getFilter();
  runtime::Dynamic toArray(const runtime::Dynamic& list) const;
  runtime::Dynamic transformVector(const runtime::Dynamic& list) const;
  std::shared_ptr<ARGB> applyMatrix(const std::shared_ptr<ARGB>& in, const std::shared_ptr<ARGB>& out) const;

  static Ptr mulMatrixMatrix(const Ptr& a, const Ptr& b, const Ptr& result);
  static Ptr blendMatrixMatrix(const Ptr& a, const Ptr& b, const Ptr& result, double t);

  // The 20 values handed to the last filter; empty on a new matrix.
  runtime::Dynamic matrix = runtime::Dynamic::array();
  Ptr preHue, postHue;
  bool hueInitialized = false;

 private:
  Ptr self() { return Object::self<ColorMatrix>(); }
  Ptr rotate(int a, int b, double degrees);
  Ptr concat(const Values& n) {
    mul(n);
    return self();
  }
  Values m_;
};

}  // namespace quorvel::utils
