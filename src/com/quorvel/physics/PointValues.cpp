/*
 * Converts between Box2D's float vectors and script points, checking values only on the way in.
 */
#include "com/quorvel/physics/PointValues.h"

#include <cmath>
#include <memory>
#include <string>

#include "kit/geom/Point.h"
#include "runtime/Error.h"

namespace quorvel::physics {

runtime::Dynamic pointValue(const b2Vec2& v) { return runtime::Dynamic(std::make_shared<kit::Point>(v.x, v.y)); }

b2Vec2 finiteVector(const runtime::Dynamic& value, const char* owner, const char* name) {
  auto p = value.as<kit::Point>();
  // The checks below dereference p, so this relies on throwText not returning.
  if (!p) runtime::throwText(std::string(owner) + "." + name + " cannot be null");
  if (!std::isfinite(p->x) || !std::isfinite(p->y))
    runtime::throwText(std::string(owner) + "." + name + ": the point is not finite");
  return b2Vec2(float(p->x), float(p->y));
}

}  // namespace quorvel::physics
