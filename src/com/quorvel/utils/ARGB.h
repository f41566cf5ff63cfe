// Packed 32-bit colours with alpha (0xAARRGGBB) and a colour held as four
// fractions. An alpha of 128 or more makes the packed integer negative.
//
// Every channel write masks its value to 8 bits, so a value above 255 never
// carries into the neighbouring channel.
//
// Depends on: RGB (the shared conversions). Does not: clamp object fields.
#pragma once

#include "com/quorvel/utils/RGB.h"

namespace quorvel::utils {

class ARGB : public runtime::Object {
  HELIX_CLASS(ARGB)
 public:
  explicit ARGB(double a = 0, double r = 0, double g = 0, double b = 0) : a(a), r(r), g(g), b(b) {}
  double a, r, g, b;

  static int32_t getA(int32_t c) { return static_cast<int32_t>(static_cast<uint32_t>(c) >> 24); }
  static int32_t getR(int32_t c) { return RGB::getR(c); }
  static int32_t getG(int32_t c) { return RGB::getG(c); }
  static int32_t getB(int32_t c) { return RGB::getB(c); }
  static double getAf(int32_t c) { return colour::fraction(getA(c)); }
  static double getRf(int32_t c) { return RGB::getRf(c); }
  static double getGf(int32_t c) { return RGB::getGf(c); }
  static double getBf(int32_t c) { return RGB::getBf(c); }
  static int32_t setA(int32_t c, int32_t v);
  static int32_t setR(int32_t c, int32_t v) { return RGB::setR(c, v); }
  static int32_t setG(int32_t c, int32_t v) { return RGB::setG(c, v); }
  static int32_t setB(int32_t c, int32_t v) { return RGB::setB(c, v); }
  static int32_t setAf(int32_t c, double f) { return setA(c, colour::clampedTo8(f)); }
  static int32_t setRf(int32_t c, double f) { return RGB::setRf(c, f); }
  static int32_t setGf(int32_t c, double f) { return RGB::setGf(c, f); }
  static int32_t setBf(int32_t c, double f) { return RGB::setBf(c, f); }
  static int32_t setARGBi(int32_t a, int32_t r, int32_t g, int32_t b);
  static int32_t setARGBf(double a, double r, double g, double b);
  static int32_t getRGB(int32_t c) { return c & 0x00FFFFFF; }
  static int32_t setRGB(int32_t c, int32_t r, int32_t g, int32_t b);
  static std::shared_ptr<ARGB> toARGB(int32_t c);

  int32_t getA8() const { return colour::to8(a); }
  int32_t getR8() const { return colour::to8(r); }
  int32_t getG8() const { return colour::to8(g); }
  int32_t getB8() const { return colour::to8(b); }
  int32_t get24() const;
  int32_t get32() const;
  void set24(int32_t r, int32_t g, int32_t b);
  void set32(int32_t a, int32_t r, int32_t g, int32_t b);
  void set(double a, double r, double g, double b);
  std::shared_ptr<ARGB> copy(const std::shared_ptr<ARGB>& target) const;
  void lerp(const std::shared_ptr<ARGB>& target, double t, const std::shared_ptr<ARGB>& out) const;
};

}  // namespace quorvel::utils
