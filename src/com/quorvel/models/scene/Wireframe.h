// One outline of a scene's terrain: its position in pixels, its closed loop
// of edge shapes and its size, both in physics units.
//
// Depends on: the shape values, the collision masks. Does not: make the
// terrain (the engine does).
#pragma once

#include <memory>

#include "com/quorvel/models/scene/ShapeValues.h"
#include "runtime/Object.h"

namespace quorvel::physics::collision {
class Mask;
}

namespace quorvel::models::scene {

class Wireframe : public runtime::Object {
  HELIX_CLASS(Wireframe)
 public:
  Wireframe(double x, double y, double width, double height, ShapeList shape,
            std::shared_ptr<physics::collision::Mask> shape2 = nullptr)
      : x(x), y(y), shape(std::move(shape)), shape2(std::move(shape2)), width(width), height(height) {}

  double x;
  double y;
  // The outline's edges, in order.
  ShapeList shape;
  // A simple collision mask; the scene reader leaves it null.
  std::shared_ptr<physics::collision::Mask> shape2;
  double width;
  double height;
};

}  // namespace quorvel::models::scene
