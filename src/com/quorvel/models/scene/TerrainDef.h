// A terrain region of a scene as its record gives it: an area (AreaDef)
// placed in physics units, with the group of its shapes and its fill
// colour.
//
// Depends on: the area definition. Does not: make the terrain actor (the
// engine does).
#pragma once

#include <cstdint>
#include <string>

#include "com/quorvel/models/scene/AreaDef.h"

namespace quorvel::models::scene {

class TerrainDef : public AreaDef {
  HELIX_CLASS(TerrainDef)
 public:
  TerrainDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t groupID = 0,
             int32_t fillColor = 0);

  int32_t groupID;
  int32_t fillColor;
};

}  // namespace quorvel::models::scene
