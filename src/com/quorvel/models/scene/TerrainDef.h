// A terrain region of a scene: its position in physics units, name, group,
// fill colour and physics shapes (the convex pieces of its outline, or one
// circle).
//
// Depends on: the shape values. Does not: make the terrain actor (the
// engine does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "com/quorvel/models/scene/ShapeValues.h"
#include "runtime/Object.h"

namespace quorvel::models::scene {

class TerrainDef : public runtime::Object {
  HELIX_CLASS(TerrainDef)
 public:
  TerrainDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t groupID = 0,
             int32_t fillColor = 0);

  double x;
  double y;
  // The first of `shapes`, or null.
  std::shared_ptr<b2Shape> shape;
  ShapeList shapes;
  int32_t ID;
  std::string name;
  int32_t groupID;
  int32_t fillColor;
};

}  // namespace quorvel::models::scene
