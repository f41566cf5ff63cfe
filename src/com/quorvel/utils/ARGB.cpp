/*
 * Converts colours between a packed 32-bit integer (alpha in the top byte, then red, green and
 * blue) and an object with four double channels. The static functions work on packed values and
 * the instance methods on the channels. Byte setters turn each byte into a fraction, while set and
 * lerp store doubles as they come.
 */
#include "com/quorvel/utils/ARGB.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::utils {

// Packing is done on unsigned values so that alpha can be shifted into the sign bit; 0xFF000000
// comes back as -16777216.
static int32_t bits(uint32_t v) { return static_cast<int32_t>(v); }
static uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

// Only the low byte of v counts: 0x180 on 0x00112233 gives 0x80112233.
int32_t ARGB::setA(int32_t c, int32_t v) { return bits((u(c) & 0x00FFFFFFu) | ((u(v) & 0xFF) << 24)); }

int32_t ARGB::setARGBi(int32_t a8, int32_t r8, int32_t g8, int32_t b8) {
  // The masks stop a channel spilling into its neighbour: 256 packs as 0 and -1 as 255.
  return bits(((u(a8) & 0xFF) << 24) | ((u(r8) & 0xFF) << 16) | ((u(g8) & 0xFF) << 8) | (u(b8) & 0xFF));
}

int32_t ARGB::setARGBf(double a_, double r_, double g_, double b_) {
  return setARGBi(colour::clampedTo8(a_), colour::clampedTo8(r_), colour::clampedTo8(g_), colour::clampedTo8(b_));
}

// Kept as given: the channel values of setRGB are not masked.
int32_t ARGB::setRGB(int32_t c, int32_t r8, int32_t g8, int32_t b8) {
  // Alpha stays as in c. Channels must be 0 to 255 to stay in their own byte: a g8 of 256 sets
  // red's lowest bit.
  return bits((u(c) & 0xFF000000u) | (u(r8) << 16) | (u(g8) << 8) | u(b8));
}

std::shared_ptr<ARGB> ARGB::toARGB(int32_t c) { return std::make_shared<ARGB>(getAf(c), getRf(c), getGf(c), getBf(c)); }

int32_t ARGB::get24() const { return bits((u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8())); }

// The result is negative once the alpha byte reaches 128, so compare packed colours for equality,
// not by size.
int32_t ARGB::get32() const { return bits((u(getA8()) << 24) | (u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8())); }

void ARGB::set24(int32_t r8, int32_t g8, int32_t b8) {
  // Bytes wrap rather than clamp, so 256 becomes 0. Alpha is left alone, which lets set32 write it
  // first and pass the rest here.
  r = colour::fraction(r8 & 0xFF);
  g = colour::fraction(g8 & 0xFF);
  b = colour::fraction(b8 & 0xFF);
}

void ARGB::set32(int32_t a8, int32_t r8, int32_t g8, int32_t b8) {
  a = colour::fraction(a8 & 0xFF);
  set24(r8, g8, b8);
}

void ARGB::set(double a_, double r_, double g_, double b_) {
  a = a_;
  r = r_;
  g = g_;
  b = b_;
}

std::shared_ptr<ARGB> ARGB::copy(const std::shared_ptr<ARGB>& target) const {
  // Overwrites the caller's object and returns that same pointer; nothing new is allocated.
  runtime::checked(target);
  target->set(a, r, g, b);
  return target;
}

void ARGB::lerp(const std::shared_ptr<ARGB>& target, double t, const std::shared_ptr<ARGB>& out) const {
  runtime::checked(target);
  runtime::checked(out);
  // All four results are computed before out is written, so out may be the target or this colour
  // itself. t is not clamped: from 0.2 to 0.6, a t of 0.5 gives 0.4 and a t of 2 runs on to 1.0.
  out->set(a + (target->a - a) * t, r + (target->r - r) * t, g + (target->g - g) * t, b + (target->b - b) * t);
}

HELIX_DEFINE_CLASS(ARGB, "com.quorvel.utils.ARGB", runtime::Object) {
  c.constructor<double, double, double, double>()
      .field("a", &ARGB::a)
      .field("r", &ARGB::r)
      .field("g", &ARGB::g)
      .field("b", &ARGB::b)
      .staticMethod("getA", &ARGB::getA)
      .staticMethod("getR", &ARGB::getR)
      .staticMethod("getG", &ARGB::getG)
      .staticMethod("getB", &ARGB::getB)
      .staticMethod("getAf", &ARGB::getAf)
      .staticMethod("getRf", &ARGB::getRf)
      .staticMethod("getGf", &ARGB::getGf)
      .staticMethod("getBf", &ARGB::getBf)
      .staticMethod("setA", &ARGB::setA)
      .staticMethod("setR", &ARGB::setR)
      .staticMethod("setG", &ARGB::setG)
      .staticMethod("setB", &ARGB::setB)
      .staticMethod("setAf", &ARGB::setAf)
      .staticMethod("setRf", &ARGB::setRf)
      .staticMethod("setGf", &ARGB::setGf)
      .staticMethod("setBf", &ARGB::setBf)
      .staticMethod("setARGBi", &ARGB::setARGBi)
      .staticMethod("setARGBf", &ARGB::setARGBf)
      .staticMethod("getRGB", &ARGB::getRGB)
      .staticMethod("setRGB", &ARGB::setRGB)
      .staticMethod("toARGB", &ARGB::toARGB)
      .method("getA8", &ARGB::getA8)
      .method("getR8", &ARGB::getR8)
      .method("getG8", &ARGB::getG8)
      .method("getB8", &ARGB::getB8)
      .method("get24", &ARGB::get24)
      .method("get32", &ARGB::get32)
      .method("set24", &ARGB::set24)
      .method("set32", &ARGB::set32)
      .method("set", &ARGB::set)
      .method("copy", &ARGB::copy)
      .method("lerp", &ARGB::lerp);
}

}  // namespace quorvel::utils
