/*
 * Makes the shared easing objects out of plain curve functions of progress. A family supplies one
 * ease-in formula, and the two templates derive its out and in-out forms by mirroring, so a change
 * to the in curve reaches all three. Each accessor makes its object on the first call and returns
 * the same pointer from then on.
 */
#include "kit/tween/Easing.h"

#include <cmath>
#include <numbers>

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(Easing, "kit.Easing", runtime::Object) { c.method("calculate", &Easing::calculate); }

namespace {

constexpr double PI = std::numbers::pi;

EasingPtr make(const char* name, double (*curve)(double)) { return std::make_shared<Easing>(name, curve); }

// In-out from an in curve: the first half eased in, the second mirrored.
template <double (*In)(double)>
double inOut(double k) {
  // With quadIn, 0.25 gives 0.25 / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875. The halves meet at
  // 0.5 because each in curve ends at 1.
  return k < 0.5 ? In(k * 2) / 2 : 1 - In((1 - k) * 2) / 2;
}
template <double (*In)(double)>
double out(double k) {
  return 1 - In(1 - k);
}

double quadIn(double k) { return k * k; }
double cubicIn(double k) { return k * k * k; }
double quartIn(double k) { return k * k * k * k; }
double quintIn(double k) { return k * k * k * k * k; }
double sineIn(double k) { return 1 - std::cos(k * PI / 2); }
// The power alone gives 2^-10, about 0.001, at zero, so the start is set to exactly 0.
double expoIn(double k) { return k == 0 ? 0 : std::pow(2, 10 * (k - 1)); }
double backIn(double k) {
  constexpr double s = 1.70158;
  // Goes below zero before rising: 0.5 gives about -0.088, so an eased value can leave the range
  // from start to end.
  return k * k * ((s + 1) * k - s);
}
double elasticIn(double k) {
  // The formula would start at about -0.001, so both ends are returned as they are.
  if (k == 0 || k == 1) return k;
  constexpr double period = 0.4;
  constexpr double shift = period / 4;
  double t = k - 1;
  return -(std::pow(2, 10 * t) * std::sin((t - shift) * (2 * PI) / period));
}
// Four arcs of one parabola, each shifted to its own low point (0, 0.75, 0.9375, 0.984375);
// neighbours meet at 1, so the curve has no jumps.
double bounceOut(double k) {
  if (k < 1 / 2.75) return 7.5625 * k * k;
  if (k < 2 / 2.75) {
    k -= 1.5 / 2.75;
    return 7.5625 * k * k + 0.75;
  }
  if (k < 2.5 / 2.75) {
    k -= 2.25 / 2.75;
    return 7.5625 * k * k + 0.9375;
  }
  k -= 2.625 / 2.75;
  return 7.5625 * k * k + 0.984375;
}
// The macro below takes an in curve, so the bounce is mirrored here and out<bounceIn> mirrors it
// back.
double bounceIn(double k) { return 1 - bounceOut(1 - k); }

}  // namespace

EasingPtr Linear::easeNone() {
  static EasingPtr e = make("Linear.easeNone", [](double k) { return k; });
  return e;
}

#define HELIX_EASING_DEFINE(Family, in)                         \
  EasingPtr Family::easeIn() {                                  \
    static EasingPtr e = make(#Family ".easeIn", in);           \
    return e;                                                   \
  }                                                             \
  EasingPtr Family::easeOut() {                                 \
    static EasingPtr e = make(#Family ".easeOut", out<in>);     \
    return e;                                                   \
  }                                                             \
  EasingPtr Family::easeInOut() {                               \
    static EasingPtr e = make(#Family ".easeInOut", inOut<in>); \
    return e;                                                   \
  }
HELIX_EASING_DEFINE(Quad, quadIn)
HELIX_EASING_DEFINE(Cubic, cubicIn)
HELIX_EASING_DEFINE(Quart, quartIn)
HELIX_EASING_DEFINE(Quint, quintIn)
HELIX_EASING_DEFINE(Sine, sineIn)
HELIX_EASING_DEFINE(Expo, expoIn)
HELIX_EASING_DEFINE(Back, backIn)
HELIX_EASING_DEFINE(Elastic, elasticIn)
HELIX_EASING_DEFINE(Bounce, bounceIn)
#undef HELIX_EASING_DEFINE

}  // namespace kit
