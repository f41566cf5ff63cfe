// The shape reader's operations by name: the values scripts hand over
// (point objects, arrays of them, record views) turned into the reader's
// own and its results back into the values the scene definitions hold.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <utility>

#include "com/quorvel/io/RecordListArg.h"
#include "com/quorvel/io/ShapeReader.h"
#include "com/quorvel/models/scene/ShapeValues.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::io {

namespace {

using runtime::Dynamic;

// The point objects of an array, in order; anything else is "Invalid Cast".
std::vector<kit::PointPtr> argPointObjects(const Dynamic& value) {
  if (value.isNull()) runtime::throwNullReference();
  if (!value.isArray()) runtime::throwText("Invalid Cast");
  std::vector<kit::PointPtr> out;
  for (const Dynamic& item : value.asArray().items) {
    auto p = item.as<kit::Point>();
    if (!p) runtime::throwText("Invalid Cast");
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<Point> argPoints(const Dynamic& value) {
  std::vector<Point> out;
  for (const auto& p : argPointObjects(value)) out.push_back({p->x, p->y});
  return out;
}

std::vector<b2Vec2> argVertices(const Dynamic& value) {
  std::vector<b2Vec2> out;
  for (const auto& p : argPointObjects(value)) out.emplace_back(float(p->x), float(p->y));
  return out;
}

// Reverses the order of the outline the way the reader does: the point
// objects stay at their places and trade their coordinates.
void reversePointObjects(const std::vector<kit::PointPtr>& points) {
  for (size_t j = 0, i = points.size(); j + 1 < i; ++j) {
    --i;
    std::swap(points[j]->x, points[i]->x);
    std::swap(points[j]->y, points[i]->y);
  }
}

Dynamic newPointValue(const Point& p) { return Dynamic(std::make_shared<kit::Point>(p.x, p.y)); }

Dynamic readPointByName(const Dynamic& point) {
  auto view = point.as<vrk::VrkPoint>();
  if (!view) runtime::throwNullReference();
  return newPointValue(ShapeReader::readPoint(*view));
}

Dynamic readPointsByName(const Dynamic& list) {
  auto typed = recordList<vrk::VrkPoint>(list);
  auto out = Dynamic::array();
  for (const Point& p : ShapeReader::readPoints(typed)) out.asArray().items.push_back(newPointValue(p));
  return out;
}

// An image size left out is -1 for a circle.
Dynamic createCircleByName(double radius, double x, double y, const Dynamic& imgWidth, const Dynamic& imgHeight) {
  const double width = imgWidth.isNull() ? -1.0 : imgWidth.toFloat();
  const double height = imgHeight.isNull() ? -1.0 : imgHeight.toFloat();
  return models::scene::shapeValue(ShapeReader::createCircle(radius, x, y, width, height));
}

// An image size left out is 0 for a polygon. A wireframe is the map
// {0: its edges, 1: its width, 2: its height}; a type name of no polygon
// gives null.
Dynamic createPolygonByName(const std::string& type, const Dynamic& points, int32_t imgWidth, int32_t imgHeight) {
  if (type == "VrkWireframe") {
    const Wireframe made = ShapeReader::createWireframe(argPoints(points));
    auto edges = Dynamic::array();
    for (const b2EdgeShape& edge : made.edges) edges.asArray().items.push_back(models::scene::shapeValue(edge));
    auto out = Dynamic::intMap();
    auto& items = out.asIntMap().items;
    items[0] = edges;
    items[1] = made.width;
    items[2] = made.height;
    return out;
  }
  auto polygon = ShapeReader::createPolygon(type, argPoints(points), imgWidth, imgHeight);
  return polygon ? models::scene::shapeValue(*polygon) : Dynamic();
}

double getWidthByName(const Dynamic& vertices) { return ShapeReader::getWidth(argVertices(vertices)); }
double getHeightByName(const Dynamic& vertices) { return ShapeReader::getHeight(argVertices(vertices)); }
bool checkVertexDirectionByName(const Dynamic& vertices) {
  return ShapeReader::CheckVertexDirection(argVertices(vertices));
}

bool ensureCorrectVertexDirectionByName(const Dynamic& vertices) {
  if (ShapeReader::CheckVertexDirection(argVertices(vertices))) return true;
  reversePointObjects(argPointObjects(vertices));
  return false;
}

void reverseVerticesByName(const Dynamic& vertices) { reversePointObjects(argPointObjects(vertices)); }

}  // namespace

HELIX_DEFINE_CLASS(ShapeReader, "com.quorvel.io.ShapeReader", runtime::Object) {
  c.staticMethod("readPoint", &readPointByName)
      .staticMethod("readPoints", &readPointsByName)
      .staticMethod("createCircle", &createCircleByName)
      .staticMethod("createPolygon", &createPolygonByName)
      .staticMethod("getWidth", &getWidthByName)
      .staticMethod("getHeight", &getHeightByName)
      .staticMethod("CheckVertexDirection", &checkVertexDirectionByName)
      .staticMethod("EnsureCorrectVertexDirection", &ensureCorrectVertexDirectionByName)
      .staticMethod("ReverseVertices", &reverseVerticesByName);
}

}  // namespace quorvel::io
