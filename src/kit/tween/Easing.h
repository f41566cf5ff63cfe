// Easing curves of the tween kit: maps a tween's progress (0 to 1) to the
// eased progress. Easings are objects so scripts can pass them as values
// (`Linear.easeNone`, `Quad.easeOut` …); each is one shared instance.
//
// Depends on: runtime. Does not: run tweens (Actuate does).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace kit {

class Easing : public runtime::Object {
  HELIX_CLASS(Easing)
 public:
  Easing(std::string name, std::function<double(double)> curve) : name_(std::move(name)), curve_(std::move(curve)) {}
  double calculate(double k) const { return curve_(k); }
  std::string toString() const override { return name_; }

 private:
  std::string name_;
  std::function<double(double)> curve_;
};

using EasingPtr = std::shared_ptr<Easing>;

struct Linear {
  static EasingPtr easeNone();
};

// The families with in, out and in-out forms.
#define HELIX_EASING_FAMILY(Family) \
  struct Family {                   \
    static EasingPtr easeIn();      \
    static EasingPtr easeOut();     \
    static EasingPtr easeInOut();   \
  };
HELIX_EASING_FAMILY(Quad)
HELIX_EASING_FAMILY(Cubic)
HELIX_EASING_FAMILY(Quart)
HELIX_EASING_FAMILY(Quint)
HELIX_EASING_FAMILY(Sine)
HELIX_EASING_FAMILY(Expo)
HELIX_EASING_FAMILY(Back)
HELIX_EASING_FAMILY(Elastic)
HELIX_EASING_FAMILY(Bounce)
#undef HELIX_EASING_FAMILY

}  // namespace kit
