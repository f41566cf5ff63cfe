// The engine's fixture definition: the physics library's own definition,
// the shape it points at (owned here, since the library's definition keeps
// only a pointer), and the engine's collision group.
//
// Depends on: Box2D's fixture definition, runtime. Does not: create fixtures (actors do).
#pragma once

#include <box2d/b2_fixture.h>

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace quorvel::physics {

class B2FixtureDef : public runtime::Object {
  HELIX_CLASS(B2FixtureDef)
 public:
  // Owns the shape and points the library's definition at it; null leaves
  // the definition without a shape.
  void setShape(std::shared_ptr<b2Shape> shape);
  const std::shared_ptr<b2Shape>& shape() const { return shape_; }

  b2FixtureDef def;
  // -1000 stands for the group of the body the fixture is made on.
  int32_t groupID = 3;

 private:
  std::shared_ptr<b2Shape> shape_;
};

}  // namespace quorvel::physics
