#include "com/quorvel/models/scene/TerrainDef.h"

#include <box2d/b2_shape.h>

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

TerrainDef::TerrainDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t groupID,
                       int32_t fillColor)
    : x(x),
      y(y),
      shape(shapes.empty() ? nullptr : shapes.front()),
      shapes(std::move(shapes)),
      ID(ID),
      name(std::move(name)),
      groupID(groupID),
      fillColor(fillColor) {}

HELIX_DEFINE_CLASS(TerrainDef, "com.quorvel.models.scene.TerrainDef", runtime::Object) {
  using runtime::argAt;
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<TerrainDef>(shapesFromValues(argAt<runtime::Dynamic>(a, 0)), argAt<int32_t>(a, 1),
                                         argAt<std::string>(a, 2), argAt<double>(a, 3), argAt<double>(a, 4),
                                         argAt<int32_t>(a, 5), argAt<int32_t>(a, 6));
   })
      .field("x", &TerrainDef::x)
      .field("y", &TerrainDef::y)
      .property(
          "shape", [](TerrainDef& t) { return shapeValue(t.shape); },
          [](TerrainDef& t, const runtime::Dynamic& v) { t.shape = shapeFromValue(v); })
      .property(
          "shapes", [](TerrainDef& t) { return shapeValues(t.shapes); },
          [](TerrainDef& t, const runtime::Dynamic& v) { t.shapes = shapesFromValues(v); })
      .field("ID", &TerrainDef::ID)
      .field("name", &TerrainDef::name)
      .field("groupID", &TerrainDef::groupID)
      .field("fillColor", &TerrainDef::fillColor);
}

}  // namespace quorvel::models::scene
