// What a region and a terrain region of a scene are alike in, as their
// records give them: a position, the physics shapes (the convex pieces of
// an outline, or one circle), an identifier and a name. RegionDef and
// TerrainDef add what sets each apart; this class is never made alone.
//
// Depends on: the shape values. Does not: make the region or terrain actor
// (the engine does), fix the unit of the position (each kind says its own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "com/quorvel/models/scene/ShapeValues.h"
#include "runtime/Convert.h"
#include "runtime/Object.h"

namespace quorvel::models::scene {

class AreaDef : public runtime::Object {
  HELIX_CLASS(AreaDef)
 public:
  double x;
  double y;
  // The first of `shapes`, or null.
  std::shared_ptr<b2Shape> shape;
  ShapeList shapes;
  int32_t ID;
  std::string name;

  // A kind of area made by name: shapes, ID, name, x and y, then the
  // kind's own two values, each optional.
  template <class Kind, class First, class Second>
  static runtime::ObjectPtr make(runtime::Args a) {
    using runtime::argAt;
    return std::make_shared<Kind>(shapesFromValues(argAt<runtime::Dynamic>(a, 0)), argAt<int32_t>(a, 1),
                                  argAt<std::string>(a, 2), argAt<double>(a, 3), argAt<double>(a, 4),
                                  argAt<First>(a, 5), argAt<Second>(a, 6));
  }

 protected:
  AreaDef(ShapeList shapes, int32_t ID, std::string name, double x, double y);
};

}  // namespace quorvel::models::scene
