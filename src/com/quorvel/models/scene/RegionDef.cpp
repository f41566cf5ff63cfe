#include "com/quorvel/models/scene/RegionDef.h"

#include <box2d/b2_shape.h>

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

RegionDef::RegionDef(ShapeList shapes, int32_t ID, std::string name, double x, double y, int32_t shapeID,
                     kit::RectanglePtr simpleBounds)
    : x(x),
      y(y),
      shape(shapes.empty() ? nullptr : shapes.front()),
      shapes(std::move(shapes)),
      ID(ID),
      name(std::move(name)),
      shapeID(shapeID),
      simpleBounds(std::move(simpleBounds)) {}

HELIX_DEFINE_CLASS(RegionDef, "com.quorvel.models.scene.RegionDef", runtime::Object) {
  using runtime::argAt;
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<RegionDef>(shapesFromValues(argAt<runtime::Dynamic>(a, 0)), argAt<int32_t>(a, 1),
                                        argAt<std::string>(a, 2), argAt<double>(a, 3), argAt<double>(a, 4),
                                        argAt<int32_t>(a, 5), argAt<kit::RectanglePtr>(a, 6));
   })
      .field("x", &RegionDef::x)
      .field("y", &RegionDef::y)
      .property(
          "shape", [](RegionDef& r) { return shapeValue(r.shape); },
          [](RegionDef& r, const runtime::Dynamic& v) { r.shape = shapeFromValue(v); })
      .property(
          "shapes", [](RegionDef& r) { return shapeValues(r.shapes); },
          [](RegionDef& r, const runtime::Dynamic& v) { r.shapes = shapesFromValues(v); })
      .field("ID", &RegionDef::ID)
      .field("name", &RegionDef::name)
      .field("shapeID", &RegionDef::shapeID)
      .field("simpleBounds", &RegionDef::simpleBounds);
}

}  // namespace quorvel::models::scene
