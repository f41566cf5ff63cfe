// The engine's body definition: the physics library's own definition plus
// the engine's fields, which the library does not have: the collision
// group, ignoring gravity, and friction, bounciness, mass and rotational
// inertia that the actor applies to its fixtures and mass data.
//
// Depends on: Box2D, runtime. Does not: create bodies (actors do) or apply
// the engine's fields itself.
#pragma once

#include <box2d/b2_body.h>

#include <cstdint>

#include "runtime/Object.h"

namespace quorvel::physics {

// A value from data or scripts for one of the library's single-precision
// fields: beyond the float range it saturates instead of being undefined.
float toB2Float(double value);

class B2BodyDef : public runtime::Object {
  HELIX_CLASS(B2BodyDef)
 public:
  b2BodyDef def;
  int32_t groupID = 3;
  bool ignoreGravity = false;
  double friction = 0;
  double bounciness = 0;
  double mass = 0;
  double aMass = 0;
};

}  // namespace quorvel::physics
