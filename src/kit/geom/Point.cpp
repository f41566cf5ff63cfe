/*
 * Registers the point and rectangle classes by name and implements their length, text, overlap and
 * union. Rectangle tests and unions work on the edges derived from position and size, and treat a
 * rectangle without positive width and height as empty.
 */
#include "kit/geom/Point.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(Point, "kit.geom.Point", runtime::Object) {
  c.constructor<double, double>()
      .field("x", &Point::x)
      .field("y", &Point::y)
      .method("setTo", &Point::setTo)
      .method("clone", &Point::clone);
}

double Point::length() const { return std::sqrt(x * x + y * y); }

std::string Point::toString() const {
  return "(x=" + runtime::floatToString(x) + ", y=" + runtime::floatToString(y) + ")";
}

HELIX_DEFINE_CLASS(Rectangle, "kit.geom.Rectangle", runtime::Object) {
  c.constructor<double, double, double, double>()
      .field("x", &Rectangle::x)
      .field("y", &Rectangle::y)
      .field("width", &Rectangle::width)
      .field("height", &Rectangle::height)
      .method("setTo", &Rectangle::setTo)
      .method("contains", &Rectangle::contains)
      .method("clone", &Rectangle::clone);
}

// The comparisons are strict, so rectangles that only share an edge do not intersect: one ending
// at x 10 misses one starting there.
bool Rectangle::intersects(const Rectangle& o) const {
  return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
}

Rectangle Rectangle::unionWith(const Rectangle& o) const {
  if (isEmpty()) return o;
  if (o.isEmpty()) return *this;
  // Spans 0..10 and 5..20 give l = 0 and a width of 20 - 0 = 20.
  const double l = std::min(x, o.x), t = std::min(y, o.y);
  return Rectangle(l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t);
}

}  // namespace kit
