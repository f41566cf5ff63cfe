// A region of a scene as its record gives it: position in pixels, name,
// and its physics shapes (the convex pieces of its outline, or one circle),
// or, while the game runs without physics, the rectangle of its bounds.
//
// Depends on: the shape values, the kit's rectangle. Does not: make the
// region actor (the engine does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "com/quorvel/models/scene/ShapeValues.h"
#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace quorvel::models::scene {

class RegionDef : public runtime::Object {
  HELIX_CLASS(RegionDef)
 public:
  RegionDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t shapeID = 0,
            kit::RectanglePtr simpleBounds = nullptr);

  double x;
  double y;
  // The first of `shapes`, or null.
  std::shared_ptr<b2Shape> shape;
  ShapeList shapes;
  int32_t ID;
  std::string name;
  int32_t shapeID;
  kit::RectanglePtr simpleBounds;
};

}  // namespace quorvel::models::scene
