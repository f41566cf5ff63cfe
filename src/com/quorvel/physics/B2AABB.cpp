#include "com/quorvel/physics/B2AABB.h"

#include <cmath>

#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics {

namespace {

runtime::Dynamic cornerPoint(const b2Vec2& v) { return runtime::Dynamic(std::make_shared<kit::Point>(v.x, v.y)); }

// A corner written by name: a point with finite coordinates (the body rules
// compare every body against the box).
void setCorner(b2Vec2& corner, const runtime::Dynamic& value, const char* name) {
  auto p = value.as<kit::Point>();
  if (!p) runtime::throwText(std::string("B2AABB.") + name + " cannot be null");
  if (!std::isfinite(p->x) || !std::isfinite(p->y))
    runtime::throwText(std::string("B2AABB.") + name + ": the point is not finite");
  corner.Set(float(p->x), float(p->y));
}

}  // namespace

HELIX_DEFINE_CLASS(B2AABB, "com.quorvel.physics.B2AABB", runtime::Object) {
  c.constructor<>()
      .property(
          "lowerBound", [](B2AABB& box) { return cornerPoint(box.lowerBound); },
          [](B2AABB& box, const runtime::Dynamic& v) { setCorner(box.lowerBound, v, "lowerBound"); })
      .property(
          "upperBound", [](B2AABB& box) { return cornerPoint(box.upperBound); },
          [](B2AABB& box, const runtime::Dynamic& v) { setCorner(box.upperBound, v, "upperBound"); });
}

}  // namespace quorvel::physics
