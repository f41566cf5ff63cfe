#include "com/quorvel/physics/B2AABB.h"

#include "com/quorvel/physics/PointValues.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

namespace {

// A corner written by name: a point with finite coordinates (the body rules
// compare every body against the box).
void setCorner(b2Vec2& corner, const runtime::Dynamic& value, const char* name) {
  corner = finiteVector(value, "B2AABB", name);
}

}  // namespace

HELIX_DEFINE_CLASS(B2AABB, "com.quorvel.physics.B2AABB", runtime::Object) {
  c.constructor<>()
      .property(
          "lowerBound", [](B2AABB& box) { return pointValue(box.lowerBound); },
          [](B2AABB& box, const runtime::Dynamic& v) { setCorner(box.lowerBound, v, "lowerBound"); })
      .property(
          "upperBound", [](B2AABB& box) { return pointValue(box.upperBound); },
          [](B2AABB& box, const runtime::Dynamic& v) { setCorner(box.upperBound, v, "upperBound"); });
}

}  // namespace quorvel::physics
