/*
 * Builds the part a region and a terrain region share and registers it by name, converting the
 * physics shapes to and from script values on each read and write. No constructor is registered,
 * since the C++ one is protected.
 */
#include "com/quorvel/models/scene/AreaDef.h"

#include <box2d/b2_shape.h>

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

// Here `shapes` means the parameter. `shape` is declared before the member `shapes`, so it takes
// the first entry before the list is moved away; swapping the two declarations would leave it
// null.
AreaDef::AreaDef(ShapeList shapes, int32_t ID, std::string name, double x, double y)
    : x(x),
      y(y),
      shape(shapes.empty() ? nullptr : shapes.front()),
      shapes(std::move(shapes)),
      ID(ID),
      name(std::move(name)) {}

HELIX_DEFINE_CLASS(AreaDef, "com.quorvel.models.scene.AreaDef", runtime::Object) {
  c.field("x", &AreaDef::x)
      .field("y", &AreaDef::y)
      .property(
          "shape", [](AreaDef& a) { return shapeValue(a.shape); },
          [](AreaDef& a, const runtime::Dynamic& v) { a.shape = shapeFromValue(v); })
      .property(
          "shapes", [](AreaDef& a) { return shapeValues(a.shapes); },
          [](AreaDef& a, const runtime::Dynamic& v) { a.shapes = shapesFromValues(v); })
      .field("ID", &AreaDef::ID)
      .field("name", &AreaDef::name);
}

}  // namespace quorvel::models::scene
