#include "com/quorvel/io/ShapeReader.h"

#include <algorithm>

#include "com/quorvel/physics/PolygonFit.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Dynamic.h"

namespace quorvel::io {

static float physical(double pixels) { return static_cast<float>(settings::EngineSettings::toPhysicalUnits(pixels)); }

std::vector<Point> ShapeReader::readPoints(::vrk::io::VrkRecordList<vrk::VrkPoint>& points) {
  std::vector<Point> out;
  out.reserve(size_t(std::max(0, points.length())));
  for (int32_t i = 0, n = points.length(); i < n; ++i) out.push_back(readPoint(points.next()));
  return out;
}

b2CircleShape ShapeReader::createCircle(double radius, double x, double y, double imgWidth, double imgHeight) {
  b2CircleShape circle;
  circle.m_radius = physical(radius);
  circle.m_p.Set(physical(x - (imgWidth - 2 * radius) * 0.5), physical(y - (imgHeight - 2 * radius) * 0.5));
  return circle;
}

std::optional<std::vector<b2Vec2>> ShapeReader::polygonVertices(const std::string& type,
                                                                const std::vector<Point>& points, int32_t imgWidth,
                                                                int32_t imgHeight) {
  if (type != "VrkPolygon" && type != "VrkPolyRegion") return std::nullopt;
  // Whole pixels: an image 5 wide is offset by -2.
  const int32_t dx = runtime::truncToInt(-0.5 * imgWidth), dy = runtime::truncToInt(-0.5 * imgHeight);
  std::vector<b2Vec2> vertices;
  for (const Point& p : points) vertices.emplace_back(physical(p.x + dx), physical(p.y + dy));
  EnsureCorrectVertexDirection(vertices);
  return vertices;
}

std::optional<b2PolygonShape> ShapeReader::createPolygon(const std::string& type, const std::vector<Point>& points,
                                                         int32_t imgWidth, int32_t imgHeight) {
  auto vertices = polygonVertices(type, points, imgWidth, imgHeight);
  if (!vertices) return std::nullopt;
  b2PolygonShape shape;
  // The physics library needs 3 to b2_maxPolygonVertices distinct points
  // not on one line; other outlines give an empty polygon rather than a
  // failed assertion.
  if (physics::fitsPhysicsPolygon(*vertices)) shape.Set(vertices->data(), int32(vertices->size()));
  return shape;
}

Wireframe ShapeReader::createWireframe(const std::vector<Point>& points) {
  Wireframe out;
  std::vector<b2Vec2> v;
  for (const Point& p : points) v.emplace_back(physical(p.x), physical(p.y));
  out.width = getWidth(v);
  out.height = getHeight(v);
  const size_t n = v.size();
  if (n < 2) return out;
  // n + 1 passes: the last repeats the first segment, closing the loop
  // over the first corner a second time.
  for (size_t k = 0; k <= n; ++k) {
    const b2Vec2 before = v[(k + n - 1) % n], start = v[k % n], end = v[(k + 1) % n], after = v[(k + 2) % n];
    // An edge the library smooths over its corners collides on one side
    // only, so each segment is two edges back to back: terrain is solid
    // from outside the outline and from inside it, and a body slides over
    // a corner without catching on it from either side.
    b2EdgeShape facing;
    facing.SetOneSided(before, start, end, after);
    out.edges.push_back(facing);
    b2EdgeShape facingBack;
    facingBack.SetOneSided(after, end, start, before);
    out.edges.push_back(facingBack);
  }
  return out;
}

static double spread(const std::vector<b2Vec2>& vertices, float b2Vec2::*axis) {
  double min = 10000000, max = 0;
  for (const auto& v : vertices) {
    if (v.*axis < min) min = v.*axis;
    if (v.*axis > max) max = v.*axis;
  }
  return max - min;
}

double ShapeReader::getWidth(const std::vector<b2Vec2>& vertices) { return spread(vertices, &b2Vec2::x); }
double ShapeReader::getHeight(const std::vector<b2Vec2>& vertices) { return spread(vertices, &b2Vec2::y); }

bool ShapeReader::CheckVertexDirection(const std::vector<b2Vec2>& v) {
  if (v.size() <= 2) return true;
  double cross = 0;
  for (size_t i = 0; cross == 0 && i + 2 < v.size(); ++i) {
    const b2Vec2 a = v[i + 1] - v[i], b = v[i + 2] - v[i + 1];
    cross = double(a.x) * b.y - double(a.y) * b.x;
  }
  return !(cross < 0);
}

bool ShapeReader::EnsureCorrectVertexDirection(std::vector<b2Vec2>& vertices) {
  if (CheckVertexDirection(vertices)) return true;
  ReverseVertices(vertices);
  return false;
}

void ShapeReader::ReverseVertices(std::vector<b2Vec2>& vertices) { std::reverse(vertices.begin(), vertices.end()); }

}  // namespace quorvel::io
