#include "com/quorvel/physics/B2WorldManifold.h"

#include <cmath>
#include <string>

#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics {

namespace {

runtime::Dynamic pointOf(const b2Vec2& v) { return runtime::Dynamic(std::make_shared<kit::Point>(v.x, v.y)); }

// A finite point written by name into a slot of the manifold.
void setFrom(b2Vec2& slot, const runtime::Dynamic& value, const char* name) {
  auto p = value.as<kit::Point>();
  if (!p) runtime::throwText(std::string("B2WorldManifold.") + name + " cannot be null");
  if (!std::isfinite(p->x) || !std::isfinite(p->y))
    runtime::throwText(std::string("B2WorldManifold.") + name + ": the point is not finite");
  slot.Set(float(p->x), float(p->y));
}

}  // namespace

HELIX_DEFINE_CLASS(B2WorldManifold, "com.quorvel.physics.B2WorldManifold", runtime::Object) {
  c.constructor<>()
      .property(
          "normal", [](B2WorldManifold& m) { return pointOf(m.value().normal); },
          [](B2WorldManifold& m, const runtime::Dynamic& v) { setFrom(m.value().normal, v, "normal"); })
      .property(
          "points",
          [](B2WorldManifold& m) {
            return runtime::Dynamic::array({pointOf(m.value().points[0]), pointOf(m.value().points[1])});
          },
          [](B2WorldManifold& m, const runtime::Dynamic& v) {
            // Both slots or neither: a short list leaves the manifold as it was.
            const runtime::ArrayPtr list = v.arrayPtr();
            const auto& items = runtime::checked(list)->items;
            if (items.size() != 2) runtime::throwText("B2WorldManifold.points: two points are needed");
            b2Vec2 slots[2];
            setFrom(slots[0], items[0], "points");
            setFrom(slots[1], items[1], "points");
            m.value().points[0] = slots[0];
            m.value().points[1] = slots[1];
          });
}

}  // namespace quorvel::physics
