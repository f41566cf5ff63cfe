/*
 * Composes colour adjustments into the 20 values of m_ and hands the result out as a filter, a
 * list or a transformed colour. Adjustments that go through concat build a matrix of their own,
 * which product combines with m_, and return the object so calls can be chained. The shears and
 * rotations, rotateHue included, start from the identity instead and drop what m_ held, so they
 * belong at the start of a chain. Offsets are in 0..255 channel units. The class definition at the
 * end exposes all this to scripts and repeats the C++ default arguments.
 */
#include "com/quorvel/utils/ColorMatrix.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::utils {

namespace {

// Degrees to radians: 90 * RAD is about 1.5708.
constexpr double RAD = 0.01745329251994278;
// Each row is R, G, B, A, offset, so the diagonal sits at indices 0, 6, 12 and 18.
constexpr ColorMatrix::Values IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// The identity with the given colour rows replaced (each {R, G, B, A, offset}).
ColorMatrix::Values colourRows(std::array<double, 5> r, std::array<double, 5> g, std::array<double, 5> b) {
  ColorMatrix::Values n = IDENTITY;
  std::copy(r.begin(), r.end(), n.begin());
  std::copy(g.begin(), g.end(), n.begin() + 5);
  std::copy(b.begin(), b.end(), n.begin() + 10);
  return n;
}

// The alpha counterpart of colourRows: the three colour rows stay identity and only the row at
// index 15 changes.
ColorMatrix::Values alphaRow(std::array<double, 5> a) {
  ColorMatrix::Values n = IDENTITY;
  std::copy(a.begin(), a.end(), n.begin() + 15);
  return n;
}

// Multiplies as if both matrices had a fifth row 0, 0, 0, 0, 1. With m scaling red by 1.5 with
// offset -64 and n adding 25.5 to red, the red offset becomes 1.5 * 25.5 - 64 = -25.75. The result
// is built in a separate array, so a caller may assign it back to either operand.
ColorMatrix::Values product(const ColorMatrix::Values& m, const ColorMatrix::Values& n) {
  ColorMatrix::Values out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 5; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[i * 5 + k] * n[k * 5 + j];
      out[i * 5 + j] = sum;
    }
    out[i * 5 + 4] += m[i * 5 + 4];  // this matrix's own offsets apply after N's
  }
  return out;
}

}  // namespace

ColorMatrix::ColorMatrix() : m_(IDENTITY) {}

void ColorMatrix::mul(const Values& n) { m_ = product(m_, n); }

ColorMatrix::Ptr ColorMatrix::identity() {
  m_ = IDENTITY;
  return self();
}

// The arguments are fractions of the full range: 0.1 adds 25.5 to a channel, -1 takes off 255, and
// 0 changes nothing.
ColorMatrix::Ptr ColorMatrix::adjustBrightnessRGB(double r, double g, double b) {
  return concat(colourRows({1, 0, 0, 0, 255 * r}, {0, 1, 0, 0, 255 * g}, {0, 0, 1, 0, 255 * b}));
}

ColorMatrix::Ptr ColorMatrix::adjustContrastRGB(double r, double g, double b) {
  return concat(colourRows({1 + r, 0, 0, 0, 128 * (1 - (1 + r))}, {0, 1 + g, 0, 0, 128 * (1 - (1 + g))},
                           {0, 0, 1 + b, 0, 128 * (1 - (1 + b))}));
}

ColorMatrix::Ptr ColorMatrix::adjustAlphaContrast(double v) {
  return concat(alphaRow({0, 0, 0, 1 + v, 128 * (1 - (1 + v))}));
}

// Blends between luminance grey (s = 0) and the unchanged colour (s = 1); a larger s pushes
// colours away from grey. The LUMA weights sum to 1, so each row does too and greys keep their
// value for any s.
ColorMatrix::Ptr ColorMatrix::adjustSaturation(double s) {
  double i = 1 - s;
  return concat(colourRows({i * LUMA_R + s, i * LUMA_G, i * LUMA_B, 0, 0},
                           {i * LUMA_R, i * LUMA_G + s, i * LUMA_B, 0, 0},
                           {i * LUMA_R, i * LUMA_G, i * LUMA_B + s, 0, 0}));
}

// At 0 degrees the cosine is 1 and the sine 0, which leaves the identity. In each row the cosine
// and the sine terms both sum to 0 and the LUMA weights to 1, so greys survive any angle. The
// constants 0.143, 0.140 and -0.283 also cancel out; changing one alone would tint greys.
ColorMatrix::Ptr ColorMatrix::adjustHue(double degrees) {
  double theta = degrees * RAD, c = std::cos(theta), s = std::sin(theta);
  const double lr = LUMA_R, lg = LUMA_G, lb = LUMA_B;
  return concat(colourRows({lr + c * (1 - lr) - s * lr, lg - c * lg - s * lg, lb - c * lb + s * (1 - lb), 0, 0},
                           {lr - c * lr + 0.143 * s, lg + c * (1 - lg) + 0.140 * s, lb - c * lb - 0.283 * s, 0, 0},
                           {lr - c * lr - s * (1 - lr), lg - c * lg + s * lg, lb + c * (1 - lb) + s * lb, 0, 0}));
}

// Mixes the source colour with its luminance multiplied by the tint: amount 0 leaves the colour
// alone and 1 replaces it. With rgb 0xFF8000 and amount 1, white becomes 255, 128, 0. Bits above
// the low 24 are ignored.
ColorMatrix::Ptr ColorMatrix::colorize(int32_t rgb, double amount) {
  // 1/255, which brings the tint's channels to 0..1.
  const double k = 0.00392156862745098;
  double tr = ((rgb >> 16) & 0xFF) * k, tg = ((rgb >> 8) & 0xFF) * k, tb = (rgb & 0xFF) * k;
  double i = 1 - amount;
  return concat(colourRows({i + amount * tr * LUMA_R, amount * tr * LUMA_G, amount * tr * LUMA_B, 0, 0},
                           {amount * tg * LUMA_R, i + amount * tg * LUMA_G, amount * tg * LUMA_B, 0, 0},
                           {amount * tb * LUMA_R, amount * tb * LUMA_G, i + amount * tb * LUMA_B, 0, 0}));
}

ColorMatrix::Ptr ColorMatrix::desaturate() {
  std::array<double, 5> row = {LUMA_R, LUMA_G, LUMA_B, 0, 0};
  return concat(colourRows(row, row, row));
}

// Writes the same weighted sum to all three channels. The weights are not normalised, so a sum
// above 1 brightens and one below 1 darkens.
ColorMatrix::Ptr ColorMatrix::average(double r, double g, double b) {
  std::array<double, 5> row = {r, g, b, 0, 0};
  return concat(colourRows(row, row, row));
}

// Computes 255 - x for each colour channel, so 200 becomes 55; inverting twice in a row cancels
// out.
ColorMatrix::Ptr ColorMatrix::invert() {
  return concat(colourRows({-1, 0, 0, 0, 255}, {0, -1, 0, 0, 255}, {0, 0, -1, 0, 255}));
}

ColorMatrix::Ptr ColorMatrix::invertAlpha() { return concat(alphaRow({0, 0, 0, -1, 255})); }

// Makes every pixel white and takes its alpha from the weighted R, G and B. The old alpha has
// weight 0 and is lost.
static ColorMatrix::Values toAlpha(double r, double g, double b) {
  std::array<double, 5> white = {0, 0, 0, 0, 255};
  ColorMatrix::Values n = colourRows(white, white, white);
  std::array<double, 5> a = {r, g, b, 0, 0};
  std::copy(a.begin(), a.end(), n.begin() + 15);
  return n;
}

ColorMatrix::Ptr ColorMatrix::luminance2Alpha() { return concat(toAlpha(LUMA_R, LUMA_G, LUMA_B)); }
ColorMatrix::Ptr ColorMatrix::rgb2Alpha(double r, double g, double b) { return concat(toAlpha(r, g, b)); }
ColorMatrix::Ptr ColorMatrix::averageRGB2Alpha() { return concat(toAlpha(INV3, INV3, INV3)); }

// Computes (luminance - t) * factor and relies on clamping to 0..255 for the hard edge. With t =
// 128 and factor 256, luminance 127 gives -256 and so black, while 129 gives 256 and so white. A
// smaller factor gives a softer ramp.
ColorMatrix::Ptr ColorMatrix::threshold(double t, double factor) {
  std::array<double, 5> row = {factor * LUMA_R, factor * LUMA_G, factor * LUMA_B, 0, -factor * t};
  return concat(colourRows(row, row, row));
}

ColorMatrix::Ptr ColorMatrix::thresholdAlpha(double t, double factor) {
  return concat(alphaRow({0, 0, 0, factor, -factor * t}));
}

// Scales the existing alpha rather than replacing it: with a = 0.5, alpha 200 becomes 100.
ColorMatrix::Ptr ColorMatrix::setAlpha(double a) { return concat(alphaRow({0, 0, 0, a, 0})); }

ColorMatrix::Ptr ColorMatrix::setMultiplicators(double r, double g, double b, double a) {
  Values n{};
  n[0] = r;
  n[6] = g;
  n[12] = b;
  n[18] = a;
  return concat(n);
}

// Each argument is a bit set of source channels (1 red, 2 green, 4 blue, 8 alpha) whose average
// becomes that output channel. For example r = 3 gives red = (R + G) / 2. Higher bits are ignored.
ColorMatrix::Ptr ColorMatrix::setChannels(int32_t r, int32_t g, int32_t b, int32_t a) {
  Values n{};
  const int32_t sets[4] = {r, g, b, a};
  for (int row = 0; row < 4; ++row) {
    int count = 0;
    for (int bit = 0; bit < 4; ++bit) count += (sets[row] >> bit) & 1;
    // An empty set gets weight 0, which avoids dividing by zero and leaves that output channel at
    // 0.
    double w = count ? 1.0 / count : 0.0;
    for (int bit = 0; bit < 4; ++bit) {
      if ((sets[row] >> bit) & 1) n[row * 5 + bit] = w;
    }
  }
  return concat(n);
}

ColorMatrix::Ptr ColorMatrix::applyColorDeficiency(const std::shared_ptr<ColorDeficiencyTypes>& type) {
  runtime::checked(type);
  return concat(type->matrix());
}

// Zeroes whole rows of the current matrix, offset included, so the output channel is 0 for any
// input. Later concatenations keep such a row at zero, because product scales their values by it.
ColorMatrix::Ptr ColorMatrix::clearChannels(bool red, bool green, bool blue, bool alpha) {
  const bool rows[4] = {red, green, blue, alpha};
  for (int row = 0; row < 4; ++row) {
    if (rows[row]) std::fill_n(m_.begin() + row * 5, 5, 0.0);
  }
  return self();
}

// Discards the current matrix. The result adds g times green and b times blue to red and leaves
// the other channels alone.
ColorMatrix::Ptr ColorMatrix::shearRed(double g, double b) {
  m_ = IDENTITY;
  at(1, 2) = g;
  at(1, 3) = b;
  return self();
}

ColorMatrix::Ptr ColorMatrix::shearGreen(double r, double b) {
  m_ = IDENTITY;
  at(2, 1) = r;
  at(2, 3) = b;
  return self();
}

ColorMatrix::Ptr ColorMatrix::shearBlue(double r, double g) {
  m_ = IDENTITY;
  at(3, 1) = r;
  at(3, 2) = g;
  return self();
}

// Rotations about one channel's axis: the two other colour channels a and
// b (rows and columns 1..3) turn by the angle (cos, -sin / sin, cos).
ColorMatrix::Ptr ColorMatrix::rotate(int a, int b, double degrees) {
  double c = std::cos(degrees * RAD), s = std::sin(degrees * RAD);
  // Starting from the identity discards earlier adjustments.
  m_ = IDENTITY;
  at(a, a) = c;
  at(a, b) = -s;
  at(b, a) = s;
  at(b, b) = c;
  return self();
}

ColorMatrix::Ptr ColorMatrix::rotateRed(double degrees) { return rotate(2, 3, degrees); }
// The pair is 3, 1 and not 1, 3 to keep the cyclic order of the axes; swapping it would reverse
// the direction of the turn.
ColorMatrix::Ptr ColorMatrix::rotateGreen(double degrees) { return rotate(3, 1, degrees); }
ColorMatrix::Ptr ColorMatrix::rotateBlue(double degrees) { return rotate(1, 2, degrees); }

void ColorMatrix::initHue() {
  // Runs once per matrix object; preHue and postHue are kept for later calls.
  if (hueInitialized) return;
  hueInitialized = true;
  preHue = std::make_shared<ColorMatrix>();
  preHue->rotateGreen(-39.182655);
  auto v = preHue->transformVector(runtime::Dynamic::array({LUMA_R2, LUMA_G2, LUMA_B2, 1.0}));
  double red = v.at(0).toFloat() / v.at(2).toFloat();
  double green = v.at(1).toFloat() / v.at(2).toFloat();
  preHue->shearBlue(red, green);
  postHue = std::make_shared<ColorMatrix>();
  postHue->rotateRed(-45);
}

ColorMatrix::Ptr ColorMatrix::rotateHue(double degrees) {
  // Must come first: postHue is null until initHue has run.
  initHue();
  // Replaces m_ with the rotation; the multiplication that follows makes postHue act on a colour
  // before it.
  rotateBlue(degrees);
  mul(postHue->m_);
  return self();
}

std::shared_ptr<kit::ColorMatrixFilter> ColorMatrix::getFilter() {
  // Refreshes the script-visible list in place. The filter receives its own vector, so later
  // changes to m_ do not reach it through that vector.
  toArray(matrix);
  return std::make_shared<kit::ColorMatrixFilter>(std::vector<double>(m_.begin(), m_.end()));
}

runtime::Dynamic ColorMatrix::toArray(const runtime::Dynamic& list) const {
  auto& items = list.asArray().items;
  // Only grows the list; entries beyond the first 20 stay as they are.
  if (items.size() < 20) items.resize(20);
  for (int i = 0; i < 20; ++i) items[i] = m_[i];
  return list;
}

runtime::Dynamic ColorMatrix::transformVector(const runtime::Dynamic& list) const {
  auto& items = list.asArray().items;
  double in[4];
  // The inputs are copied first because the results overwrite the same list; otherwise the green
  // row would read the new red. Missing entries count as 0.
  for (size_t i = 0; i < 4; ++i) in[i] = i < items.size() ? items[i].toFloat() : 0.0;
  if (items.size() < 4) items.resize(4);
  for (int row = 0; row < 4; ++row) {
    const double* m = &m_[row * 5];
    // The result is neither rounded nor clamped, unlike in applyMatrix.
    items[row] = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
  }
  return list;
}

std::shared_ptr<ARGB> ColorMatrix::applyMatrix(const std::shared_ptr<ARGB>& in,
                                               const std::shared_ptr<ARGB>& out) const {
  runtime::checked(in);
  runtime::checked(out);
  double channels[4];
  for (int row = 0; row < 4; ++row) {
    const double* m = &m_[row * 5];
    // The 0.5 turns the truncation below into rounding: 99.6 becomes 100.1 and then 100.
    double v = (m[0] * in->r + 0.5 + m[1] * in->g + m[2] * in->b) + m[3] * in->a + m[4];
    channels[row] = std::clamp(static_cast<double>(runtime::truncToInt(v)), 0.0, 255.0);
  }
  // Written only after all four rows are computed, so in and out may be the same object.
  out->r = channels[0];
  out->g = channels[1];
  out->b = channels[2];
  out->a = channels[3];
  return out;
}

// Neither operand changes unless it is also the result, which is allowed. As in mul, b acts on a
// colour before a does.
ColorMatrix::Ptr ColorMatrix::mulMatrixMatrix(const Ptr& a, const Ptr& b, const Ptr& result) {
  runtime::checked(a);
  runtime::checked(b);
  runtime::checked(result);
  result->m_ = product(a->m_, b->m_);
  return result;
}

ColorMatrix::Ptr ColorMatrix::blendMatrixMatrix(const Ptr& a, const Ptr& b, const Ptr& result, double t) {
  runtime::checked(a);
  runtime::checked(b);
  runtime::checked(result);
  // Interpolates entry by entry: t = 0 gives a, t = 1 gives b, and 1 and 3 at t = 0.25 give 1.5. t
  // is not clamped, so values outside 0..1 extrapolate. Each entry depends only on its own index,
  // so result may be a or b.
  for (int i = 0; i < 20; ++i) result->m_[i] = (1 - t) * a->m_[i] + t * b->m_[i];
  return result;
}

namespace {
// Missing arguments become 0 and extra ones are ignored, so a script calling set with no arguments
// gets an all-zero matrix, not the identity.
ColorMatrix::Values valuesOf(runtime::Args args) {
  ColorMatrix::Values v{};
  for (size_t i = 0; i < 20; ++i) v[i] = i < args.size() ? args[i].toFloat() : 0.0;
  return v;
}
}  // namespace

HELIX_DEFINE_CLASS(ColorMatrix, "com.quorvel.utils.ColorMatrix", runtime::Object) {
  c.constructor<>();
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 5; ++j) {
      // Registers m11 to m45 as views into m_. The lambdas capture i and j by value because they
      // run after the loop has ended.
      c.property(
          "m" + std::to_string(i) + std::to_string(j), [i, j](ColorMatrix& m) { return m.at(i, j); },
          [i, j](ColorMatrix& m, const runtime::Dynamic& v) { m.at(i, j) = v.toFloat(); });
    }
  }
  c.field("matrix", &ColorMatrix::matrix)
      .field("preHue", &ColorMatrix::preHue)
      .field("postHue", &ColorMatrix::postHue)
      .field("hueInitialized", &ColorMatrix::hueInitialized)
      .staticProperty("LUMA_R", [] { return LUMA_R; })
      .staticProperty("LUMA_G", [] { return LUMA_G; })
      .staticProperty("LUMA_B", [] { return LUMA_B; })
      .staticProperty("LUMA_R2", [] { return LUMA_R2; })
      .staticProperty("LUMA_G2", [] { return LUMA_G2; })
      .staticProperty("LUMA_B2", [] { return LUMA_B2; })
      .staticProperty("INV3", [] { return INV3; })
      .method("adjustBrightnessRGB", &ColorMatrix::adjustBrightnessRGB)
      .method("adjustBrightness", &ColorMatrix::adjustBrightness)
      .method("adjustContrastRGB", &ColorMatrix::adjustContrastRGB)
      .method("adjustContrast", &ColorMatrix::adjustContrast)
      .method("adjustAlphaContrast", &ColorMatrix::adjustAlphaContrast)
      .method("adjustSaturation", &ColorMatrix::adjustSaturation)
      .method("adjustHue", &ColorMatrix::adjustHue)
      .rawMethod(
          "colorize",
          [](ColorMatrix& m, runtime::Args a) {
            // The raw methods fill in omitted arguments by hand; their defaults must match those
            // declared in the header, or scripts and C++ callers would get different results.
            return runtime::Dynamic(m.colorize(runtime::argAt<int32_t>(a, 0), a.size() > 1 ? a[1].toFloat() : 1.0));
          })
      .method("desaturate", &ColorMatrix::desaturate)
      .rawMethod("average",
                 [](ColorMatrix& m, runtime::Args a) {
                   auto arg = [&](size_t i) { return i < a.size() ? a[i].toFloat() : 0.33333333; };
                   return runtime::Dynamic(m.average(arg(0), arg(1), arg(2)));
                 })
      .method("invert", &ColorMatrix::invert)
      .method("invertAlpha", &ColorMatrix::invertAlpha)
      .method("luminance2Alpha", &ColorMatrix::luminance2Alpha)
      .method("rgb2Alpha", &ColorMatrix::rgb2Alpha)
      .method("averageRGB2Alpha", &ColorMatrix::averageRGB2Alpha)
      .rawMethod(
          "threshold",
          [](ColorMatrix& m, runtime::Args a) {
            return runtime::Dynamic(m.threshold(runtime::argAt<double>(a, 0), a.size() > 1 ? a[1].toFloat() : 256));
          })
      .rawMethod("thresholdAlpha",
                 [](ColorMatrix& m, runtime::Args a) {
                   return runtime::Dynamic(
                       m.thresholdAlpha(runtime::argAt<double>(a, 0), a.size() > 1 ? a[1].toFloat() : 256));
                 })
      .method("setAlpha", &ColorMatrix::setAlpha)
      .rawMethod("setMultiplicators",
                 [](ColorMatrix& m, runtime::Args a) {
                   auto arg = [&](size_t i) { return i < a.size() ? a[i].toFloat() : 1.0; };
                   return runtime::Dynamic(m.setMultiplicators(arg(0), arg(1), arg(2), arg(3)));
                 })
      .rawMethod("setChannels",
                 [](ColorMatrix& m, runtime::Args a) {
                   const int32_t defaults[4] = {1, 2, 4, 8};
                   // With no arguments each channel selects itself, which gives the identity.
                   auto arg = [&](size_t i) { return i < a.size() ? a[i].toInt() : defaults[i]; };
                   return runtime::Dynamic(m.setChannels(arg(0), arg(1), arg(2), arg(3)));
                 })
      .method("applyColorDeficiency", &ColorMatrix::applyColorDeficiency)
      .rawMethod("mul",
                 [](ColorMatrix& m, runtime::Args a) {
                   m.mul(valuesOf(a));
                   return runtime::Dynamic();
                 })
      .method("identity", &ColorMatrix::identity)
      .rawMethod("set",
                 [](ColorMatrix& m, runtime::Args a) {
                   m.set(valuesOf(a));
                   return runtime::Dynamic();
                 })
      .method("clearChannels", &ColorMatrix::clearChannels)
      .method("shearRed", &ColorMatrix::shearRed)
      .method("shearGreen", &ColorMatrix::shearGreen)
      .method("shearBlue", &ColorMatrix::shearBlue)
      .method("rotateRed", &ColorMatrix::rotateRed)
      .method("rotateGreen", &ColorMatrix::rotateGreen)
      .method("rotateBlue", &ColorMatrix::rotateBlue)
      .method("initHue", &ColorMatrix::initHue)
      .method("rotateHue", &ColorMatrix::rotateHue)
      .method("getFilter", &ColorMatrix::getFilter)
      .method("toArray", &ColorMatrix::toArray)
      .method("transformVector", &ColorMatrix::transformVector)
      .method("applyMatrix", &ColorMatrix::applyMatrix)
      .staticMethod("mulMatrixMatrix", &ColorMatrix::mulMatrixMatrix)
      .staticMethod("blendMatrixMatrix", &ColorMatrix::blendMatrixMatrix);
}

}  // namespace quorvel::utils
