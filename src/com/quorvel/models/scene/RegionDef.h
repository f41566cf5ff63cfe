// A region of a scene as its record gives it: an area (AreaDef) placed in
// pixels and, while the game runs without physics, the rectangle of its
// bounds in place of shapes.
//
// Depends on: the area definition, the kit's rectangle. Does not: make the
// region actor (the engine does).
#pragma once

#include <cstdint>
#include <string>

#include "com/quorvel/models/scene/AreaDef.h"
#include "kit/geom/Point.h"

namespace quorvel::models::scene {

class RegionDef : public AreaDef {
  HELIX_CLASS(RegionDef)
 public:
  RegionDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t shapeID = 0,
            kit::RectanglePtr simpleBounds = nullptr);

  int32_t shapeID;
  kit::RectanglePtr simpleBounds;
};

}  // namespace quorvel::models::scene
