#include "com/quorvel/io/PolygonFit.h"

#include <algorithm>

namespace quorvel::io {

static double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

bool fitsPhysicsPolygon(const std::vector<b2Vec2>& vertices) {
  if (vertices.size() < 3 || vertices.size() > size_t(b2_maxPolygonVertices)) return false;
  // The library welds points closer than half its linear slop.
  const float weld = 0.5f * b2_linearSlop;
  std::vector<b2Vec2> points;
  for (const b2Vec2& v : vertices) {
    if (!v.IsValid()) return false;
    const bool near = std::any_of(points.begin(), points.end(),
                                  [&](const b2Vec2& p) { return b2DistanceSquared(v, p) < weld * weld; });
    if (!near) points.push_back(v);
  }
  if (points.size() < 3) return false;
  // Monotone-chain hull; collinear points drop out as they do in the library.
  std::sort(points.begin(), points.end(),
            [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<b2Vec2> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) return false;
  double area = 0;
  for (size_t i = 1; i + 1 < hull.size(); ++i) area += cross(hull[0], hull[i], hull[i + 1]) * 0.5;
  // Well above the library's own limit (b2_epsilon), which it checks in floats.
  return area > 1000 * double(b2_epsilon);
}

}  // namespace quorvel::io
