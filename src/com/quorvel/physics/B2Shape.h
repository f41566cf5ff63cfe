// The physics library's shapes as objects scripts make, hold and hand over:
// the base of the circle, polygon, chain (B2Shapes.h) and edge
// (B2EdgeShape.h) objects. Each holds a library shape of its own kind that
// the library can always build a fixture of: it is made, and changed, only
// into such a shape, so a shape from a script never trips one of the
// library's assertions.
//
// Shapes travel as values: whoever takes one by name (a fixture definition,
// a terrain) keeps a copy, and a shape read by name is a new object holding
// a copy, so a script's later change to its object reaches no definition.
//
// Depends on: Box2D's shapes, runtime. Does not: make fixtures.
#pragma once

#include <box2d/b2_shape.h>

#include <memory>

#include "runtime/Object.h"

namespace quorvel::physics {

class B2Shape : public runtime::Object {
  HELIX_CLASS(B2Shape)
 public:
  // The library's shape this object holds.
  virtual const b2Shape& shape() const = 0;
  // A copy of it, for a definition or a body to keep.
  std::shared_ptr<b2Shape> copyShape() const { return copyOf(shape()); }

  // A copy of any library shape; a chain's points are copied too (the
  // library's own copy of a chain would share them and free them twice).
  static std::shared_ptr<b2Shape> copyOf(const b2Shape& shape);
  // An object of the shape's own kind holding a copy of it; null for none.
  static std::shared_ptr<B2Shape> of(const b2Shape* shape);
};
using B2ShapePtr = std::shared_ptr<B2Shape>;

}  // namespace quorvel::physics
