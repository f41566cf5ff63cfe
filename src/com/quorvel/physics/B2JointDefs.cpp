/*
 * Turns a scene's joint definition into a new Box2D one, and gives scripts the same fields by
 * name. Each toLibrary first refuses numbers that are not finite, then lets common fill the bodies
 * and the collide flag, then adds the anchors and the fields of its own kind, narrowed to float.
 * The anchor setters take a point without checking its coordinates, so a bad value shows up only
 * at conversion, as an error with the joint's ID. Conversion is const: the stored definition keeps
 * its absent anchors and its limits in the order given.
 */
#include "com/quorvel/physics/B2JointDefs.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::physics {

namespace {

std::string jointName(const B2JointDef& def) { return "the joint " + std::to_string(def.ID); }

void requireFinite(const B2JointDef& def, std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) runtime::throwText("B2JointDef - " + jointName(def) + " has a value that is not finite");
}

b2Vec2 anchor(const B2JointDef& def, const std::optional<Vec2>& a) {
  if (!a) return b2Vec2(0, 0);
  requireFinite(def, {a->x, a->y});
  return b2Vec2(float(a->x), float(a->y));
}

// The library asserts on a lower limit above the upper one.
std::pair<float, float> ordered(const B2JointDef& def, double lower, double upper) {
  // This comes before the comparison because NaN > x is false: a NaN limit would otherwise pass as
  // well ordered. With lower 2 and upper -1 the result is {-1, 2}.
  requireFinite(def, {lower, upper});
  if (lower > upper) {
    runtime::trace("B2JointDef - " + jointName(def) + " has its limits the wrong way round; they are swapped");
    std::swap(lower, upper);
  }
  return {float(lower), float(upper)};
}

void common(const B2AnchoredJointDef& def, b2JointDef& out, b2Body* bodyA, b2Body* bodyB) {
  out.bodyA = bodyA;
  out.bodyB = bodyB;
  out.collideConnected = def.collideConnected;
}

// Box2D gives static bodies mass 0, so a null body counts the same as a static one.
float massOf(const b2Body* body) { return body ? body->GetMass() : 0.0f; }

// A read makes a new Point, so changing its x or y does not reach the definition until it is
// written back.
runtime::Dynamic anchorValue(const std::optional<Vec2>& a) {
  return a ? runtime::Dynamic(std::make_shared<kit::Point>(a->x, a->y)) : runtime::Dynamic();
}
// A value that yields no Point clears the anchor instead of raising an error.
std::optional<Vec2> anchorFrom(const runtime::Dynamic& v) {
  auto p = v.as<kit::Point>();
  if (!p) return std::nullopt;
  return Vec2{p->x, p->y};
}

}  // namespace

std::shared_ptr<b2JointDef> B2DistanceJointDef::toLibrary(b2Body* bodyA, b2Body* bodyB) const {
  requireFinite(*this, {length, frequencyHz, dampingRatio});
  auto out = std::make_shared<b2DistanceJointDef>();
  common(*this, *out, bodyA, bodyB);
  out->localAnchorA = anchor(*this, localAnchorA);
  out->localAnchorB = anchor(*this, localAnchorB);
  out->length = float(length);
  if (frequencyHz > 0) {
    // The same spring as b2LinearStiffness makes, from the two masses.
    const float ma = massOf(bodyA), mb = massOf(bodyB);
    // Two moving bodies give the reduced mass: 2 and 6 make 12 / 8 = 1.5. With one mass 0 the
    // other is used alone; with both 0 the result is 0, without a division by 0, and so are
    // stiffness and damping.
    const float mass = ma > 0 && mb > 0 ? ma * mb / (ma + mb) : ma > 0 ? ma : mb;
    const float omega = 2.0f * b2_pi * float(frequencyHz);
    // With mass 1.5, 1 Hz and ratio 0.5, omega is about 6.28, stiffness 59.2 and damping 9.42.
    out->stiffness = mass * omega * omega;
    out->damping = 2.0f * mass * float(dampingRatio) * omega;
  } else {
    // Zero or a negative frequency ends here. The stiffness stays at its default 0, and equal
    // bounds leave the length no room to change.
    out->minLength = out->maxLength = out->length;
  }
  return out;
}

std::shared_ptr<b2JointDef> B2RevoluteJointDef::toLibrary(b2Body* bodyA, b2Body* bodyB) const {
  requireFinite(*this, {referenceAngle, maxMotorTorque, motorSpeed});
  auto out = std::make_shared<b2RevoluteJointDef>();
  common(*this, *out, bodyA, bodyB);
  out->localAnchorA = anchor(*this, localAnchorA);
  out->localAnchorB = anchor(*this, localAnchorB);
  out->referenceAngle = float(referenceAngle);
  out->enableLimit = enableLimit;
  std::tie(out->lowerAngle, out->upperAngle) = ordered(*this, lowerAngle, upperAngle);
  out->enableMotor = enableMotor;
  out->maxMotorTorque = float(maxMotorTorque);
  out->motorSpeed = float(motorSpeed);
  return out;
}

std::shared_ptr<b2JointDef> B2LineJointDef::toLibrary(b2Body* bodyA, b2Body* bodyB) const {
  // The motor's numbers are checked here although they do not go into this definition; motor()
  // hands them out.
  requireFinite(*this, {localAxisA.x, localAxisA.y, maxMotorForce, motorSpeed});
  auto out = std::make_shared<b2WheelJointDef>();
  common(*this, *out, bodyA, bodyB);
  out->localAnchorA = anchor(*this, localAnchorA);
  out->localAnchorB = anchor(*this, localAnchorB);
  // The wheel joint takes its axis as given; a line joint's axis is a direction.
  b2Vec2 axis(float(localAxisA.x), float(localAxisA.y));
  // Normalize scales the axis to length 1 and returns its former length, or 0 for one too short to
  // scale: (3, 4) returns 5 and becomes (0.6, 0.8).
  if (axis.Normalize() < b2_epsilon) runtime::throwText("B2JointDef - " + jointName(*this) + " has no axis");
  out->localAxisA = axis;
  out->enableLimit = enableLimit;
  std::tie(out->lowerTranslation, out->upperTranslation) = ordered(*this, lowerTranslation, upperTranslation);
  out->stiffness = 0;
  out->damping = 0;
  // The wheel joint's motor would turn the body; the slider's runs outside.
  out->enableMotor = false;
  return out;
}

SliderMotor B2LineJointDef::motor() const {
  requireFinite(*this, {maxMotorForce, motorSpeed});
  return {enableMotor, float(maxMotorForce), float(motorSpeed)};
}

HELIX_DEFINE_CLASS(B2AnchoredJointDef, "com.quorvel.physics.B2AnchoredJointDef", B2JointDef) {
  c.property(
       "localAnchorA", [](B2AnchoredJointDef& d) { return anchorValue(d.localAnchorA); },
       [](B2AnchoredJointDef& d, const runtime::Dynamic& v) { d.localAnchorA = anchorFrom(v); })
      .property(
          "localAnchorB", [](B2AnchoredJointDef& d) { return anchorValue(d.localAnchorB); },
          [](B2AnchoredJointDef& d, const runtime::Dynamic& v) { d.localAnchorB = anchorFrom(v); });
}

HELIX_DEFINE_CLASS(B2DistanceJointDef, "com.quorvel.physics.B2DistanceJointDef", B2AnchoredJointDef) {
  c.constructor<>()
      .field("length", &B2DistanceJointDef::length)
      .field("frequencyHz", &B2DistanceJointDef::frequencyHz)
      .field("dampingRatio", &B2DistanceJointDef::dampingRatio);
}

HELIX_DEFINE_CLASS(B2RevoluteJointDef, "com.quorvel.physics.B2RevoluteJointDef", B2AnchoredJointDef) {
  c.constructor<>()
      .field("referenceAngle", &B2RevoluteJointDef::referenceAngle)
      .field("enableLimit", &B2RevoluteJointDef::enableLimit)
      .field("lowerAngle", &B2RevoluteJointDef::lowerAngle)
      .field("upperAngle", &B2RevoluteJointDef::upperAngle)
      .field("enableMotor", &B2RevoluteJointDef::enableMotor)
      .field("maxMotorTorque", &B2RevoluteJointDef::maxMotorTorque)
      .field("motorSpeed", &B2RevoluteJointDef::motorSpeed);
}

HELIX_DEFINE_CLASS(B2LineJointDef, "com.quorvel.physics.B2LineJointDef", B2AnchoredJointDef) {
  c.constructor<>()
      .property(
          "localAxisA", [](B2LineJointDef& d) { return std::make_shared<kit::Point>(d.localAxisA.x, d.localAxisA.y); },
          [](B2LineJointDef& d, const runtime::Dynamic& v) {
            // Unlike an anchor, the axis cannot be absent: a value without a Point leaves the old
            // axis in place.
            if (auto a = anchorFrom(v)) d.localAxisA = *a;
          })
      .field("enableLimit", &B2LineJointDef::enableLimit)
      .field("lowerTranslation", &B2LineJointDef::lowerTranslation)
      .field("upperTranslation", &B2LineJointDef::upperTranslation)
      .field("enableMotor", &B2LineJointDef::enableMotor)
      .field("maxMotorForce", &B2LineJointDef::maxMotorForce)
      .field("motorSpeed", &B2LineJointDef::motorSpeed);
}

}  // namespace quorvel::physics
