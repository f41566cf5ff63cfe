#include "com/quorvel/physics/B2WorldManifold.h"

#include <string>

#include "com/quorvel/physics/PointValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics {

namespace {

// A finite point written by name into a slot of the manifold.
void setFrom(b2Vec2& slot, const runtime::Dynamic& value, const char* name) {
  slot = finiteVector(value, "B2WorldManifold", name);
}

}  // namespace

HELIX_DEFINE_CLASS(B2WorldManifold, "com.quorvel.physics.B2WorldManifold", runtime::Object) {
  c.constructor<>()
      .property(
          "normal", [](B2WorldManifold& m) { return pointValue(m.value().normal); },
          [](B2WorldManifold& m, const runtime::Dynamic& v) { setFrom(m.value().normal, v, "normal"); })
      .property(
          "points",
          [](B2WorldManifold& m) {
            return runtime::Dynamic::array({pointValue(m.value().points[0]), pointValue(m.value().points[1])});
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
