// The three joints a scene can place between two of its actors, as
// definitions read from the scene file: a stick (distance joint), a hinge
// (revolute joint) and a slider (line joint). Each keeps the fields the data
// gives in the form the scene stores them; `toLibrary` makes the physics
// library's own definition when the engine creates the joint.
//
// The line joint of older versions of the physics library keeps a point of
// one body on an axis of the other and leaves the rotation free. Box2D 2.4's
// wheel joint is the one with that constraint (its prismatic joint also locks
// the rotation), so a line definition becomes a wheel definition with no
// spring (stiffness 0, which the wheel joint treats as no suspension) and its
// translation limits. The wheel joint's motor turns the body instead of
// pushing it along the axis, so it stays off; the line motor is the
// slider's motor (SliderMotor.h) that the engine gives the joint it makes.
//
// The distance joint of those versions is rigid at frequency 0 and a spring
// around its length above; in 2.4 the same is a joint whose minimum and
// maximum lengths equal its length, or a stiffness and damping made from the
// frequency, the damping ratio and the two bodies' masses.
//
// Anchors are absent (null by name) until the engine completes them from
// the joined actors' bodies when it makes the joint; absent anchors become
// (0, 0) in the library's definition.
//
// Depends on: the engine's joint base, Box2D (in the source only). Does not:
// look actors up or create joints (the engine's joint loading does).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "com/quorvel/physics/B2JointDef.h"
#include "com/quorvel/physics/SliderMotor.h"

class b2Body;
struct b2JointDef;

namespace quorvel::physics {

struct Vec2 {
  double x = 0, y = 0;
};

// The physics library's joint type numbers of the three kinds.
struct JointTypes {
  static constexpr int32_t REVOLUTE = 1;
  static constexpr int32_t DISTANCE = 3;
  static constexpr int32_t WHEEL = 7;
};

class B2AnchoredJointDef : public B2JointDef {
  HELIX_CLASS(B2AnchoredJointDef)
 public:
  std::optional<Vec2> localAnchorA;
  std::optional<Vec2> localAnchorB;

  // The library's definition, with the two bodies (either may be null: a
  // body's mass then counts as 0, and the engine sets the bodies itself).
  // A value the library would assert on (not finite, a zero axis) is a text
  // error naming the joint; limits given the wrong way round are swapped
  // with a trace.
  virtual std::shared_ptr<b2JointDef> toLibrary(b2Body* bodyA, b2Body* bodyB) const = 0;
};

class B2DistanceJointDef : public B2AnchoredJointDef {
  HELIX_CLASS(B2DistanceJointDef)
 public:
  B2DistanceJointDef() { type = JointTypes::DISTANCE; }
  std::shared_ptr<b2JointDef> toLibrary(b2Body* bodyA, b2Body* bodyB) const override;

  double length = 1.0;
  double frequencyHz = 0;
  double dampingRatio = 0;
};

class B2RevoluteJointDef : public B2AnchoredJointDef {
  HELIX_CLASS(B2RevoluteJointDef)
 public:
  B2RevoluteJointDef() { type = JointTypes::REVOLUTE; }
  std::shared_ptr<b2JointDef> toLibrary(b2Body* bodyA, b2Body* bodyB) const override;

  double referenceAngle = 0;
  bool enableLimit = false;
  double lowerAngle = 0;
  double upperAngle = 0;
  bool enableMotor = false;
  double maxMotorTorque = 0;
  double motorSpeed = 0;
};

class B2LineJointDef : public B2AnchoredJointDef {
  HELIX_CLASS(B2LineJointDef)
 public:
  B2LineJointDef() { type = JointTypes::WHEEL; }
  std::shared_ptr<b2JointDef> toLibrary(b2Body* bodyA, b2Body* bodyB) const override;
  // The motor along the axis, in the definition's units; a value that is
  // not finite is a text error naming the joint.
  SliderMotor motor() const;

  Vec2 localAxisA{1, 0};
  bool enableLimit = false;
  double lowerTranslation = 0;
  double upperTranslation = 0;
  bool enableMotor = false;
  double maxMotorForce = 0;
  double motorSpeed = 0;
};

}  // namespace quorvel::physics
