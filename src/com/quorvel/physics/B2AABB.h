// The physics library's axis-aligned box as an object scripts can hold: the
// world's screen box is one, moved in place by the engine every step, so a
// script that kept it sees where it is now. By name its corners are
// `lowerBound` and `upperBound`, read as points (copies) and written from
// points.
//
// Depends on: Box2D's box, runtime. Does not: move itself (the engine step
// does, through B2World).
#pragma once

#include <box2d/b2_collision.h>

#include <memory>

#include "runtime/Object.h"

namespace quorvel::physics {

class B2AABB : public runtime::Object, public b2AABB {
  HELIX_CLASS(B2AABB)
 public:
  // (0, 0)-(0, 0).
  B2AABB() {
    lowerBound.SetZero();
    upperBound.SetZero();
  }
};
using B2AABBPtr = std::shared_ptr<B2AABB>;

}  // namespace quorvel::physics
