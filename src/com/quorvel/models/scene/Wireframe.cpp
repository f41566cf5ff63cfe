/*
 * Registers Wireframe with the runtime by name, with a factory that takes the constructor's values
 * by position and members that can be read and written. The shape passes through a conversion in
 * both directions.
 */
#include "com/quorvel/models/scene/Wireframe.h"

#include "com/quorvel/physics/collision/Mask.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

HELIX_DEFINE_CLASS(Wireframe, "com.quorvel.models.scene.Wireframe", runtime::Object) {
  using runtime::argAt;
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     // Positions 2 and 3 are the width and height; the shape follows them, although the class
     // declares it earlier.
     return std::make_shared<Wireframe>(argAt<double>(a, 0), argAt<double>(a, 1), argAt<double>(a, 2),
                                        argAt<double>(a, 3), shapesFromValues(argAt<runtime::Dynamic>(a, 4)),
                                        argAt<std::shared_ptr<physics::collision::Mask>>(a, 5));
   })
      .field("x", &Wireframe::x)
      .field("y", &Wireframe::y)
      .property(
          "shape", [](Wireframe& w) { return shapeValues(w.shape); },
          [](Wireframe& w, const runtime::Dynamic& v) { w.shape = shapesFromValues(v); })
      .field("shape2", &Wireframe::shape2)
      .field("width", &Wireframe::width)
      .field("height", &Wireframe::height);
}

}  // namespace quorvel::models::scene
