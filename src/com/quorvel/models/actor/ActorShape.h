// ActorShape: a collision shape as an actor's construction and its
// animations carry it.
#pragma once

#include <memory>
#include <vector>

class b2Shape;

namespace quorvel::physics {
class B2FixtureDef;
}
namespace quorvel::physics::collision {
class Mask;
}

namespace quorvel::models {

using ShapePtr = std::shared_ptr<b2Shape>;
using ShapeList = std::vector<ShapePtr>;

// Box2D shapes for a body, or a simple mask. Both empty means none.
// An animation's entry in shapeMap holds, in normal physics, its fixture
// definitions (shape, density, sensor flag, group) in `fixtures`, in simple
// physics its mask list in `mask`.
struct ActorShape {
  ShapeList shapes;
  std::shared_ptr<physics::collision::Mask> mask;
  // An animation's shapes in normal physics: the fixture definitions they
  // come from (density, sensor flag, group), one per entry of `shapes`, in
  // the same order. Empty for the constructor's shapes.
  std::vector<std::shared_ptr<physics::B2FixtureDef>> fixtures{};
  bool empty() const { return shapes.empty() && !mask; }
};

}  // namespace quorvel::models
