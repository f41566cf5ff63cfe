// Point and Rectangle: the kit's small geometry values, reachable by name so
// that scripts can read and write their fields.
//
// Depends on: runtime. Does not: pool itself (callers that pool keep their
// own scratch objects).
#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"

namespace kit {

class Point : public runtime::Object {
  HELIX_CLASS(Point)
 public:
  explicit Point(double x = 0, double y = 0) : x(x), y(y) {}
  double x, y;

  void setTo(double nx, double ny) {
    x = nx;
    y = ny;
  }
  double length() const;
  std::shared_ptr<Point> clone() const { return std::make_shared<Point>(x, y); }
  // "(x=1, y=2.5)".
  std::string toString() const override;
};
using PointPtr = std::shared_ptr<Point>;

class Rectangle : public runtime::Object {
  HELIX_CLASS(Rectangle)
 public:
  explicit Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
      : x(x), y(y), width(width), height(height) {}
  double x, y, width, height;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  void setTo(double nx, double ny, double w, double h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
  }
  bool contains(double px, double py) const { return px >= x && py >= y && px < right() && py < bottom(); }
  bool intersects(const Rectangle& other) const;
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  Rectangle unionWith(const Rectangle& other) const;
  std::shared_ptr<Rectangle> clone() const { return std::make_shared<Rectangle>(x, y, width, height); }
};
using RectanglePtr = std::shared_ptr<Rectangle>;

}  // namespace kit
