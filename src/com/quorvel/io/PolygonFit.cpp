#include "com/quorvel/io/PolygonFit.h"

#include <algorithm>
#include <cmath>

namespace quorvel::io {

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
  // The library's own gift wrap, step for step in its float arithmetic: it
  // asserts when the wrap does not come back to its first point within
  // b2_maxPolygonVertices steps, which outlines whose cross products
  // overflow a float (coordinates near 1e30) or round badly make it do.
  size_t i0 = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const float x = points[i].x;
    if (x > points[i0].x || (x == points[i0].x && points[i].y < points[i0].y)) i0 = i;
  }
  std::vector<b2Vec2> hull;
  for (size_t ih = i0;;) {
    if (hull.size() >= size_t(b2_maxPolygonVertices)) return false;
    const b2Vec2 from = points[ih];
    hull.push_back(from);
    size_t ie = 0;
    for (size_t j = 1; j < points.size(); ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const b2Vec2 r = points[ie] - from, v = points[j] - from;
      const float c = b2Cross(r, v);
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
    }
    ih = ie;
    if (ie == i0) break;
  }
  if (hull.size() < 3) return false;
  // Edges the library can make normals of, and an area, both as it
  // computes them (in floats, from the first vertex).
  float area = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const b2Vec2 edge = hull[(i + 1) % hull.size()] - hull[i];
    if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
    if (i >= 1 && i + 1 < hull.size()) area += 0.5f * b2Cross(hull[i] - hull[0], hull[i + 1] - hull[0]);
  }
  // Well above the library's own limit (b2_epsilon).
  return std::isfinite(area) && area > 1000 * b2_epsilon;
}

}  // namespace quorvel::io
