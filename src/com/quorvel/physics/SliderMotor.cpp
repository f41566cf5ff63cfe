#include "com/quorvel/physics/SliderMotor.h"

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>

#include <algorithm>
#include <cmath>

namespace quorvel::physics {

namespace {

// A body's velocities as the step will have integrated them before its
// constraints run: gravity added, then damping applied.
struct Predicted {
  b2Vec2 linear;
  float angular;
  // The share of an impulse that survives the damping, over the mass.
  float inverseMass;
};

Predicted predict(const b2Body& body, float h, const b2Vec2& gravity) {
  Predicted p{body.GetLinearVelocity(), body.GetAngularVelocity(), 0.0f};
  if (body.GetType() != b2_dynamicBody) return p;
  const float linearDamping = 1.0f / (1.0f + h * body.GetLinearDamping());
  p.linear = linearDamping * (p.linear + h * body.GetGravityScale() * gravity);
  p.angular *= 1.0f / (1.0f + h * body.GetAngularDamping());
  p.inverseMass = body.GetMass() > 0 ? linearDamping / body.GetMass() : 0.0f;
  return p;
}

}  // namespace

void driveSlider(b2Joint& joint, const SliderMotor& motor, float timeStep, const b2Vec2& gravity) {
  if (!motor.enabled || joint.GetType() != e_wheelJoint || !(timeStep > 0)) return;
  auto& wheel = static_cast<b2WheelJoint&>(joint);
  b2Body& a = *wheel.GetBodyA();
  b2Body& b = *wheel.GetBodyB();
  if (!a.IsEnabled() || !b.IsEnabled() || (!a.IsAwake() && !b.IsAwake())) return;
  const Predicted pa = predict(a, timeStep, gravity), pb = predict(b, timeStep, gravity);
  const float inverseMass = pa.inverseMass + pb.inverseMass;
  if (!(inverseMass > 0)) return;
  // The joint's translation speed, measured as the library measures it.
  const b2Vec2 axis = b2Mul(a.GetTransform().q, wheel.GetLocalAxisA());
  const b2Vec2 rA = b2Mul(a.GetTransform().q, wheel.GetLocalAnchorA() - a.GetLocalCenter());
  const b2Vec2 rB = b2Mul(b.GetTransform().q, wheel.GetLocalAnchorB() - b.GetLocalCenter());
  const b2Vec2 apart = (b.GetWorldCenter() + rB) - (a.GetWorldCenter() + rA);
  const float speed = b2Dot(apart, b2Cross(pa.angular, axis)) +
                      b2Dot(axis, pb.linear + b2Cross(pb.angular, rB) - pa.linear - b2Cross(pa.angular, rA));
  // A greatest force below zero is none.
  const float limit = std::max(0.0f, motor.maxForce) * timeStep;
  const float impulse = std::clamp((motor.speed - speed) / inverseMass, -limit, limit);
  if (impulse == 0 || !std::isfinite(impulse)) return;
  // Through the centres, so that the push turns neither body.
  b.ApplyLinearImpulseToCenter(impulse * axis, false);
  a.ApplyLinearImpulseToCenter(-impulse * axis, false);
}

}  // namespace quorvel::physics
