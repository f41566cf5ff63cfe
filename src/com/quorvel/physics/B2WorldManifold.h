// The physics library's world manifold as an object scripts can hold: the
// normal of a contact and its two point slots, in physics units. It either
// keeps a manifold of its own (made by name) or shows one kept elsewhere
// (the actors' shared scratch manifold), so a script that holds it sees what
// the last contact left there. By name `normal` reads as a point and
// `points` as an array of two points (copies); both are written from points.
//
// Depends on: Box2D's manifold, runtime. Does not: fill itself from a
// contact (the actors' contact step does).
#pragma once

#include <box2d/b2_collision.h>

#include <memory>

#include "runtime/Object.h"

namespace quorvel::physics {

class B2WorldManifold : public runtime::Object {
  HELIX_CLASS(B2WorldManifold)
 public:
  // A zeroed manifold of its own.
  B2WorldManifold() = default;
  // A view of `shown`, which must outlive it (a class-wide manifold).
  explicit B2WorldManifold(b2WorldManifold* shown) : shown_(shown) {}

  b2WorldManifold& value() { return shown_ ? *shown_ : own_; }

 private:
  b2WorldManifold own_{};
  b2WorldManifold* shown_ = nullptr;
};
using B2WorldManifoldPtr = std::shared_ptr<B2WorldManifold>;

}  // namespace quorvel::physics
