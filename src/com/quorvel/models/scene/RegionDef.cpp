/*
 * Adds a shape identifier and optional simple bounds to the common area and registers them by
 * name.
 */
#include "com/quorvel/models/scene/RegionDef.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

RegionDef::RegionDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t shapeID,
                     kit::RectanglePtr simpleBounds)
    : AreaDef(std::move(shapes), ID, std::move(name), x, y), shapeID(shapeID), simpleBounds(std::move(simpleBounds)) {}

HELIX_DEFINE_CLASS(RegionDef, "com.quorvel.models.scene.RegionDef", AreaDef) {
  // The two types after RegionDef are those of arguments 5 and 6, and must match the last two
  // constructor parameters in order.
  c.factory(&AreaDef::make<RegionDef, int32_t, kit::RectanglePtr>)
      .field("shapeID", &RegionDef::shapeID)
      .field("simpleBounds", &RegionDef::simpleBounds);
}

}  // namespace quorvel::models::scene
