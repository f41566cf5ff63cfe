// The motor of a slider: the engine's line joint keeps a point of one body
// on an axis of the other and leaves the rotation free, which the physics
// library makes as a wheel joint with no spring; that joint's own motor
// turns the body, so a slider is driven along its axis from outside the
// library instead.
//
// Before each world step the two bodies get one impulse along the axis,
// through their centres of mass (so no turn comes of it), that brings the
// joint's speed after the step's gravity and damping to the motor's speed,
// limited to the greatest force over the step. The library's own motors
// work inside its solver; this one works once per step before it, so a
// force a script applies in the same step is met only in the next one.
//
// Depends on: Box2D's wheel joint and bodies. Does not: wake a sleeping or
// touch a disabled body, or drive a joint of any other kind.
#pragma once

class b2Joint;
struct b2Vec2;

namespace quorvel::physics {

struct SliderMotor {
  bool enabled = false;
  // Newtons (physics units) and physics units per second, as the joint's
  // translation speed: the second body's speed along the axis less the first's.
  float maxForce = 0;
  float speed = 0;
};

void driveSlider(b2Joint& joint, const SliderMotor& motor, float timeStep, const b2Vec2& gravity);

}  // namespace quorvel::physics
