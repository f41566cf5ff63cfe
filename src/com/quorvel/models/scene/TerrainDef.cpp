/*
 * Builds a terrain region by handing the area part to AreaDef and keeping the group and fill
 * colour itself, then registers the class so that scripts can create it and reach both fields by
 * name.
 */
#include "com/quorvel/models/scene/TerrainDef.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

TerrainDef::TerrainDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t groupID,
                       int32_t fillColor)
    : AreaDef(std::move(shapes), ID, std::move(name), x, y), groupID(groupID), fillColor(fillColor) {}

HELIX_DEFINE_CLASS(TerrainDef, "com.quorvel.models.scene.TerrainDef", AreaDef) {
  c.factory(&AreaDef::make<TerrainDef, int32_t, int32_t>)
      .field("groupID", &TerrainDef::groupID)
      .field("fillColor", &TerrainDef::fillColor);
}

}  // namespace quorvel::models::scene
