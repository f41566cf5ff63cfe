/*
 * Exposes a body definition to scripts as one flat set of names, though the values live in two
 * places. The library's own members are reached through getter and setter pairs that convert on
 * the way, while the engine's fields are bound directly and keep full double precision.
 */
#include "com/quorvel/physics/B2BodyDef.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

float toB2Float(double value) {
  // NaN has no order, which clamp relies on, so it is handled first and stays NaN.
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  constexpr double most = std::numeric_limits<float>::max();
  // Clamping comes before the cast: 1e300 becomes about 3.4e38, and minus infinity the lowest
  // finite float.
  return static_cast<float>(std::clamp(value, -most, most));
}

// A member of the library's definition, read and written by name.
#define HELIX_B2_BODY_FLOAT(name)                             \
  .property(                                                  \
      #name, [](B2BodyDef& d) { return double(d.def.name); }, \
      [](B2BodyDef& d, const runtime::Dynamic& v) { d.def.name = toB2Float(v.toFloat()); })
// The script name is separate from the member because they can differ: "active" reads and writes
// enabled.
#define HELIX_B2_BODY_BOOL(name, member)               \
  .property(                                           \
      name, [](B2BodyDef& d) { return d.def.member; }, \
      [](B2BodyDef& d, const runtime::Dynamic& v) { d.def.member = v.toBool(); })

HELIX_DEFINE_CLASS(B2BodyDef, "com.quorvel.physics.B2BodyDef", runtime::Object) {
  c.constructor<>()
      .property(
          "type", [](B2BodyDef& d) { return int32_t(d.def.type); },
          [](B2BodyDef& d, const runtime::Dynamic& v) {
            // Any number but 0 and 1 means dynamic, so 2, 7 and -1 all do.
            const int32_t t = v.toInt();
            d.def.type = t == 0 ? b2_staticBody : t == 1 ? b2_kinematicBody : b2_dynamicBody;
          }) HELIX_B2_BODY_FLOAT(angle) HELIX_B2_BODY_FLOAT(angularVelocity) HELIX_B2_BODY_FLOAT(linearDamping)
          HELIX_B2_BODY_FLOAT(angularDamping) HELIX_B2_BODY_BOOL("allowSleep", allowSleep)
              HELIX_B2_BODY_BOOL("awake", awake) HELIX_B2_BODY_BOOL("fixedRotation", fixedRotation)
                  HELIX_B2_BODY_BOOL("bullet", bullet) HELIX_B2_BODY_BOOL("active", enabled)
      .field("groupID", &B2BodyDef::groupID)
      .field("ignoreGravity", &B2BodyDef::ignoreGravity)
      .field("friction", &B2BodyDef::friction)
      .field("bounciness", &B2BodyDef::bounciness)
      .field("mass", &B2BodyDef::mass)
      .field("aMass", &B2BodyDef::aMass);
}

#undef HELIX_B2_BODY_FLOAT
#undef HELIX_B2_BODY_BOOL

}  // namespace quorvel::physics
