// Packed 24-bit colours (0xRRGGBB) and a colour held as three fractions.
//
// Static operations read or replace one channel of a packed colour, as an
// 8-bit value or as a fraction (1.0 stands for 255); an RGB object holds the
// channels as unclamped fractions and converts to and from packed form.
//
// Depends on: runtime. Does not: clamp the fields of an object.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace quorvel::utils {

// The shared conversions of the packed-colour helpers.
namespace colour {
// Double nearest to 1/255.
inline constexpr double INV255 = 1.0 / 255.0;
// Fraction to 8-bit value, halves away from zero; not clamped.
int32_t to8(double fraction);
// The same after limiting the fraction to 0..1.
int32_t clampedTo8(double fraction);
inline double fraction(int32_t value) { return value * INV255; }
}  // namespace colour

class RGB : public runtime::Object {
  HELIX_CLASS(RGB)
 public:
  explicit RGB(double r = 0, double g = 0, double b = 0) : r(r), g(g), b(b) {}
  double r, g, b;

  static int32_t getR(int32_t c) { return (c >> 16) & 0xFF; }
  static int32_t getG(int32_t c) { return (c >> 8) & 0xFF; }
  static int32_t getB(int32_t c) { return c & 0xFF; }
  static double getRf(int32_t c) { return colour::fraction(getR(c)); }
  static double getGf(int32_t c) { return colour::fraction(getG(c)); }
  static double getBf(int32_t c) { return colour::fraction(getB(c)); }
  static int32_t setR(int32_t c, int32_t v);
  static int32_t setG(int32_t c, int32_t v);
  static int32_t setB(int32_t c, int32_t v);
  static int32_t setRf(int32_t c, double f) { return setR(c, colour::clampedTo8(f)); }
  static int32_t setGf(int32_t c, double f) { return setG(c, colour::clampedTo8(f)); }
  static int32_t setBf(int32_t c, double f) { return setB(c, colour::clampedTo8(f)); }
  static int32_t setRGBi(int32_t r, int32_t g, int32_t b);
  static int32_t setRGBf(double r, double g, double b);

  int32_t getR8() const { return colour::to8(r); }
  int32_t getG8() const { return colour::to8(g); }
  int32_t getB8() const { return colour::to8(b); }
  int32_t get24() const;
  void set24(int32_t r, int32_t g, int32_t b);
  void set(double r, double g, double b);
  std::shared_ptr<RGB> copy(const std::shared_ptr<RGB>& target) const;
  void lerp(const std::shared_ptr<RGB>& target, const std::shared_ptr<RGB>& out, double t) const;
};

}  // namespace quorvel::utils
