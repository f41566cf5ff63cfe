// The physics library's mass data as an object scripts can hold: an actor
// made from a type with a body definition keeps its mass and rotational
// inertia in one (its `md`), which the body takes again whenever its
// fixtures are rebuilt. By name: `mass` and `I`; the centre stays at the
// body's origin.
//
// Depends on: Box2D's mass data, runtime. Does not: reach a body itself
// (the actor hands it to its body).
#pragma once

#include <box2d/b2_shape.h>

#include <memory>

#include "runtime/Object.h"

namespace quorvel::physics {

class B2MassData : public runtime::Object, public b2MassData {
  HELIX_CLASS(B2MassData)
 public:
  B2MassData(float massValue = 0, float inertia = 0) {
    mass = massValue;
    I = inertia;
    center.SetZero();
  }
};
using B2MassDataPtr = std::shared_ptr<B2MassData>;

}  // namespace quorvel::physics
