/*
 * Checks numbers and points from scripts before Box2D sees them, so that a bad value is a text
 * error and not a failed assertion. An Array goes through pointsOf into b2Vec2 values, then to a
 * constructor or setVertices, which tests the whole set before building the library shape. Circle
 * and polygon setters use the same checks as the constructors and throw before they write, so a
 * refused change leaves the shape as it was. A chain's points are fixed once it is made.
 */
#include "com/quorvel/physics/B2Shapes.h"

#include <box2d/b2_common.h>

#include <cmath>
#include <string>

#include "com/quorvel/physics/PointValues.h"
#include "com/quorvel/physics/PolygonFit.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics {

namespace {

using runtime::Dynamic;

std::vector<b2Vec2> pointsOf(const Dynamic& value, const char* owner, const char* name) {
  if (!value.isArray())
    runtime::throwText(std::string(owner) + "." + name + " takes an Array of points, not " +
                       runtime::describeValue(value));
  std::vector<b2Vec2> points;
  // The count of points serves as the index in the error because each entry passed so far added
  // one: a bad third entry is reported as entry 2.
  for (const auto& item : value.asArray().items) {
    if (!item.isObject() || !std::dynamic_pointer_cast<kit::Point>(item.asObject()))
      runtime::throwText(std::string(owner) + "." + name + " takes an Array of points; entry " +
                         std::to_string(points.size()) + " is " + runtime::describeValue(item));
    points.push_back(finiteVector(item, owner, name));
  }
  return points;
}

// The Array and its points are new on each read; editing them changes nothing in the shape.
Dynamic pointValues(const b2Vec2* points, int32 count) {
  auto out = Dynamic::array();
  for (int32 i = 0; i < count; ++i) out.asArray().items.push_back(pointValue(points[i]));
  return out;
}

// The library welds points closer than this; a chain with such a step
// fails its assertions.
bool apart(const b2Vec2& a, const b2Vec2& b) { return b2DistanceSquared(a, b) > b2_linearSlop * b2_linearSlop; }

// A circle of no size is a point, which no fixture is made of.
float circleNumber(double value, const char* name, bool radius) {
  // The tests are made on the float as well, since narrowing can spoil a good double: 1e300 is
  // finite but too large for a float, and a radius of 1e-50 becomes 0.
  if (!std::isfinite(value) || !std::isfinite(float(value)) || (radius && !(float(value) > 0)))
    runtime::throwText(std::string("B2CircleShape.") + name + " takes a finite Float" + (radius ? " above 0" : "") +
                       ", not " + Dynamic(value).toString());
  return float(value);
}

}  // namespace

B2CircleShape::B2CircleShape(double radius, double x, double y) {
  circle.m_radius = circleNumber(radius, "radius", true);
  circle.m_p.Set(circleNumber(x, "x", false), circleNumber(y, "y", false));
}

B2PolygonShape::B2PolygonShape(const std::vector<b2Vec2>& points) { setVertices(points); }

void B2PolygonShape::setVertices(const std::vector<b2Vec2>& points) {
  if (!fitsPhysicsPolygon(points))
    runtime::throwText("B2PolygonShape takes 3 to " + std::to_string(b2_maxPolygonVertices) +
                       " points around an area; these " + std::to_string(points.size()) + " make none");
  // Set builds a convex hull, so the corners may read back in another order: (0,0), (1,0), (1,1),
  // (0,1) comes back starting at (1,0).
  polygon.Set(points.data(), int32(points.size()));
}

B2ChainShape::B2ChainShape(const std::vector<b2Vec2>& points, bool loop) {
  // The count test also covers the empty vector, on which front() and back() below would be
  // undefined.
  const size_t least = loop ? 3 : 2;
  if (points.size() < least)
    runtime::throwText(std::string("B2ChainShape takes ") +
                       (loop ? "3 or more points for a loop" : "2 or more points") + ", not " +
                       std::to_string(points.size()));
  for (size_t i = 1; i < points.size(); ++i)
    if (!apart(points[i - 1], points[i]))
      runtime::throwText("B2ChainShape: points " + std::to_string(i - 1) + " and " + std::to_string(i) +
                         " lie too close together");
  // CreateLoop adds the first point again at the end by itself, so a list that already repeats it
  // is refused here. Four corners are stored as five points, and vertices reads back all five.
  if (loop && !apart(points.back(), points.front()))
    runtime::throwText("B2ChainShape: the loop's last point lies too close to its first");
  if (loop)
    chain.CreateLoop(points.data(), int32(points.size()));
  else
    chain.CreateChain(points.data(), int32(points.size()), points.front(), points.back());
}

B2ChainShape::B2ChainShape(const b2ChainShape& shape) { copyChain(shape, chain); }

// The target must hold no points yet, which CreateChain asserts. Taking the stored neighbour
// points along keeps a copied loop's closing corner as it was without calling CreateLoop.
void B2ChainShape::copyChain(const b2ChainShape& from, b2ChainShape& to) {
  // The points as stored (a loop's with its first again at the end), each
  // step already checked when the chain was made.
  to.CreateChain(from.m_vertices, from.m_count, from.m_prevVertex, from.m_nextVertex);
  to.m_radius = from.m_radius;
}

HELIX_DEFINE_CLASS(B2CircleShape, "com.quorvel.physics.B2CircleShape", B2Shape) {
  // (radius, x, y); the centre is (0, 0) when x and y are absent.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     auto number = [&](size_t i, const char* name) {
       const Dynamic v = i < a.size() ? a[i] : Dynamic();
       // A missing or null argument counts as 0. That suits x and y, but a radius of 0 is refused
       // by circleNumber, so a circle cannot be made without one.
       return v.isNull() ? 0.0 : runtime::checkedValue<double>(B2CircleShape::staticClass(), name, v);
     };
     return std::make_shared<B2CircleShape>(number(0, "radius"), number(1, "x"), number(2, "y"));
   })
      .checkedProperty<double>(
          "radius", runtime::Nulls::refused, [](B2CircleShape& s) { return double(s.circle.m_radius); },
          [](B2CircleShape& s, double v) { s.circle.m_radius = circleNumber(v, "radius", true); })
      .checkedProperty<double>(
          "x", runtime::Nulls::refused, [](B2CircleShape& s) { return double(s.circle.m_p.x); },
          [](B2CircleShape& s, double v) { s.circle.m_p.x = circleNumber(v, "x", false); })
      .checkedProperty<double>(
          "y", runtime::Nulls::refused, [](B2CircleShape& s) { return double(s.circle.m_p.y); },
          [](B2CircleShape& s, double v) { s.circle.m_p.y = circleNumber(v, "y", false); });
}

HELIX_DEFINE_CLASS(B2PolygonShape, "com.quorvel.physics.B2PolygonShape", B2Shape) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     // With no argument a null value goes in, which pointsOf refuses as not an Array.
     return std::make_shared<B2PolygonShape>(pointsOf(a.empty() ? Dynamic() : a[0], "B2PolygonShape", "vertices"));
   })
      .property(
          "vertices", [](B2PolygonShape& s) { return pointValues(s.polygon.m_vertices, s.polygon.m_count); },
          [](B2PolygonShape& s, const Dynamic& v) { s.setVertices(pointsOf(v, "B2PolygonShape", "vertices")); });
}

HELIX_DEFINE_CLASS(B2ChainShape, "com.quorvel.physics.B2ChainShape", B2Shape) {
  // (points, loop); an open chain when loop is absent.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     const Dynamic loop = a.size() > 1 ? a[1] : Dynamic();
     return std::make_shared<B2ChainShape>(
         pointsOf(a.empty() ? Dynamic() : a[0], "B2ChainShape", "vertices"),
         !loop.isNull() && runtime::checkedValue<bool>(B2ChainShape::staticClass(), "loop", loop));
   })
      .property(
          "vertices", [](B2ChainShape& s) { return pointValues(s.chain.m_vertices, s.chain.m_count); },
          [](B2ChainShape&, const Dynamic&) {
            runtime::throwText(
                "Field vertices of com.quorvel.physics.B2ChainShape cannot be written: make a new chain");
          });
}

}  // namespace quorvel::physics
