/*
 * Converts colours between packed integers and fractions, and registers both forms for scripts.
 * The static setters work on a packed value passed in and return a new one, while the instance
 * methods read or write the three fields of an object. Fractional input to the packed setters is
 * limited to 0..1 first; an object's own channels are converted without that limit.
 */
#include "com/quorvel/utils/RGB.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::utils {

namespace colour {

int32_t to8(double fraction) {
  double y = fraction * 255;
  // NaN ends here as 0, before the integer conversion. A fraction of 0.5 gives 127.5, which shifts
  // to 128.0 and yields 128.
  if (std::isnan(y) || y == 0) return 0;
  return runtime::truncToInt(y > 0 ? y + 0.5 : y - 0.5);
}

int32_t clampedTo8(double fraction) {
  // NaN passes both tests unchanged, and to8 turns it into 0.
  if (fraction < 0) fraction = 0;
  if (fraction > 1) fraction = 1;
  return to8(fraction);
}

}  // namespace colour

// Shifts and masks work on the unsigned bit pattern so that alpha bits above
// 127 are no undefined behaviour.
static int32_t bits(uint32_t v) { return static_cast<int32_t>(v); }
static uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

// The mask clears only the red byte, so the top byte of c survives. Only the low eight bits of v
// are used: 256 stores 0 and -1 stores 255.
int32_t RGB::setR(int32_t c, int32_t v) { return bits((u(c) & 0xFF00FFFFu) | ((u(v) & 0xFF) << 16)); }
int32_t RGB::setG(int32_t c, int32_t v) { return bits((u(c) & 0xFFFF00FFu) | ((u(v) & 0xFF) << 8)); }
int32_t RGB::setB(int32_t c, int32_t v) { return bits((u(c) & 0xFFFFFF00u) | (u(v) & 0xFF)); }

int32_t RGB::setRGBi(int32_t r, int32_t g, int32_t b) {
  // Nothing fills the top byte, so it is 0 in the result.
  return bits(((u(r) & 0xFF) << 16) | ((u(g) & 0xFF) << 8) | (u(b) & 0xFF));
}

int32_t RGB::setRGBf(double r, double g, double b) {
  return setRGBi(colour::clampedTo8(r), colour::clampedTo8(g), colour::clampedTo8(b));
}

int32_t RGB::get24() const { return bits((u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8())); }

void RGB::set24(int32_t r8, int32_t g8, int32_t b8) {
  // Only the low byte counts, so each field lands in 0..1; 128 becomes about 0.502, which getR8
  // rounds back to 128.
  r = colour::fraction(r8 & 0xFF);
  g = colour::fraction(g8 & 0xFF);
  b = colour::fraction(b8 & 0xFF);
}

void RGB::set(double r_, double g_, double b_) {
  r = r_;
  g = g_;
  b = b_;
}

std::shared_ptr<RGB> RGB::copy(const std::shared_ptr<RGB>& target) const {
  runtime::checked(target);
  target->set(r, g, b);
  return target;
}

void RGB::lerp(const std::shared_ptr<RGB>& target, const std::shared_ptr<RGB>& out, double t) const {
  runtime::checked(target);
  runtime::checked(out);
  // t is not limited: from 0.2 to 0.6, 0.5 gives 0.4 and 2 gives 1.0. All three results are
  // computed before set stores any, so out may be this object or target.
  out->set(r + (target->r - r) * t, g + (target->g - g) * t, b + (target->b - b) * t);
}

HELIX_DEFINE_CLASS(RGB, "com.quorvel.utils.RGB", runtime::Object) {
  c.constructor<double, double, double>()
      .field("r", &RGB::r)
      .field("g", &RGB::g)
      .field("b", &RGB::b)
      .staticMethod("getR", &RGB::getR)
      .staticMethod("getG", &RGB::getG)
      .staticMethod("getB", &RGB::getB)
      .staticMethod("getRf", &RGB::getRf)
      .staticMethod("getGf", &RGB::getGf)
      .staticMethod("getBf", &RGB::getBf)
      .staticMethod("setR", &RGB::setR)
      .staticMethod("setG", &RGB::setG)
      .staticMethod("setB", &RGB::setB)
      .staticMethod("setRf", &RGB::setRf)
      .staticMethod("setGf", &RGB::setGf)
      .staticMethod("setBf", &RGB::setBf)
      .staticMethod("setRGBi", &RGB::setRGBi)
      .staticMethod("setRGBf", &RGB::setRGBf)
      .method("getR8", &RGB::getR8)
      .method("getG8", &RGB::getG8)
      .method("getB8", &RGB::getB8)
      .method("get24", &RGB::get24)
      .method("set24", &RGB::set24)
      .method("set", &RGB::set)
      .method("copy", &RGB::copy)
      .method("lerp", &RGB::lerp);
}

}  // namespace quorvel::utils
