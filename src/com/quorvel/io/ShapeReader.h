// Turns the outlines of shape records into physics shapes in physics units.
//
// Polygon vertices are taken relative to the centre of their image and
// brought into one winding; a wireframe becomes a closed loop of edges, one
// pass per point and one more that repeats the first segment, each segment
// two one-sided edges back to back, each with its neighbours as
// ghost corners (an outline of fewer than two points has none).
//
// Scripts reach every operation by name as a static of
// "com.quorvel.io.ShapeReader": points are point objects, vertices arrays of
// point objects in physics units, shapes the values the scene definitions
// hold (ShapeValues.h); a wireframe is the integer map {0: its edges, 1: its
// width, 2: its height}.
//
// Depends on: Box2D, the engine settings' physics scale, the record classes. Does not:
// check that a polygon fits the physics library's limits.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/quorvel/io/vrk/Records.h"
#include "runtime/Object.h"

namespace quorvel::io {

struct Point {
  double x = 0, y = 0;
};

// A closed outline of edges with its size in physics units: per pass, the
// edge facing the right of the outline's direction, then the one facing its
// left.
struct Wireframe {
  std::vector<b2EdgeShape> edges;
  double width = 0;
  double height = 0;
};

class ShapeReader : public runtime::Object {
  HELIX_CLASS(ShapeReader)
 public:
  static Point readPoint(vrk::VrkPoint& point) { return {point.getX(), point.getY()}; }
  static std::vector<Point> readPoints(::vrk::io::VrkRecordList<vrk::VrkPoint>& points);

  // (x, y) is the top-left corner of the circle's square in image pixels;
  // the centre ends up relative to the image centre.
  static b2CircleShape createCircle(double radius, double x, double y, double imgWidth = -1, double imgHeight = -1);
  // The vertices of a "VrkPolygon" or "VrkPolyRegion", offset by whole pixels
  // to the image centre and wound one way; nothing for other type names.
  static std::optional<std::vector<b2Vec2>> polygonVertices(const std::string& type, const std::vector<Point>& points,
                                                            int32_t imgWidth = 0, int32_t imgHeight = 0);
  static std::optional<b2PolygonShape> createPolygon(const std::string& type, const std::vector<Point>& points,
                                                     int32_t imgWidth = 0, int32_t imgHeight = 0);
  static Wireframe createWireframe(const std::vector<Point>& points);

  static double getWidth(const std::vector<b2Vec2>& vertices);
  static double getHeight(const std::vector<b2Vec2>& vertices);
  static bool CheckVertexDirection(const std::vector<b2Vec2>& vertices);
  static bool EnsureCorrectVertexDirection(std::vector<b2Vec2>& vertices);
  static void ReverseVertices(std::vector<b2Vec2>& vertices);
};

}  // namespace quorvel::io
