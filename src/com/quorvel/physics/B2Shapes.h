// The circle, convex polygon and chain shapes as objects scripts make and
// read (see B2Shape.h), in physics units:
//   B2CircleShape(radius, x, y)   a circle about (x, y), its radius above 0;
//                                 radius, x and y by name
//   B2PolygonShape(points)        the convex hull of 3 to 8 points with an
//                                 area; its `vertices` by name, as the
//                                 library winds them
//   B2ChainShape(points, loop)    a line through 2 or more points (3 or more
//                                 for a loop), each apart from the next by
//                                 more than the library's welding distance;
//                                 its `vertices` by name (a loop's end with
//                                 its first point again)
// Anything else is a text error naming the class and what it takes.
//
// Depends on: Box2D's shapes, the polygon check, the point values. Does
// not: make fixtures.
#pragma once

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "com/quorvel/physics/B2Shape.h"

namespace quorvel::physics {

class B2CircleShape : public B2Shape {
  HELIX_CLASS(B2CircleShape)
 public:
  B2CircleShape(double radius, double x, double y);
  explicit B2CircleShape(const b2CircleShape& shape) : circle(shape) {}
  const b2Shape& shape() const override { return circle; }

  b2CircleShape circle;
};

class B2PolygonShape : public B2Shape {
  HELIX_CLASS(B2PolygonShape)
 public:
  explicit B2PolygonShape(const std::vector<b2Vec2>& points);
  explicit B2PolygonShape(const b2PolygonShape& shape) : polygon(shape) {}
  const b2Shape& shape() const override { return polygon; }
  // Refits the polygon to the points; the text error of the constructor
  // leaves it as it was.
  void setVertices(const std::vector<b2Vec2>& points);

  b2PolygonShape polygon;
};

class B2ChainShape : public B2Shape {
  HELIX_CLASS(B2ChainShape)
 public:
  B2ChainShape(const std::vector<b2Vec2>& points, bool loop);
  explicit B2ChainShape(const b2ChainShape& shape);
  const b2Shape& shape() const override { return chain; }

  // Copies `from`'s points into `to`, which has none.
  static void copyChain(const b2ChainShape& from, b2ChainShape& to);

  b2ChainShape chain;
};

}  // namespace quorvel::physics
