#include "com/quorvel/physics/PolygonFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/Trace.h"

namespace quorvel::physics {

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

std::vector<std::vector<b2Vec2>> splitForPhysics(const std::vector<b2Vec2>& convex) {
  std::vector<std::vector<b2Vec2>> out;
  const auto leaveOut = [](size_t count, const char* why) {
    runtime::trace("A convex polygon of " + std::to_string(count) +
                   " points is left out of the physics shapes: " + why);
  };
  if (!std::all_of(convex.begin(), convex.end(), [](const b2Vec2& v) { return v.IsValid(); })) {
    leaveOut(convex.size(), "a coordinate is not a finite number");
    return out;
  }
  // The library would weld these itself; dropping them first keeps them
  // from counting against its vertex limit.
  const float weld = 0.5f * b2_linearSlop;
  std::vector<b2Vec2> welded;
  for (const b2Vec2& v : convex)
    if (welded.empty() || b2DistanceSquared(v, welded.back()) >= weld * weld) welded.push_back(v);
  while (welded.size() > 1 && b2DistanceSquared(welded.front(), welded.back()) < weld * weld) welded.pop_back();
  // Points on a straight run add nothing to a convex outline.
  std::vector<b2Vec2> v;
  for (size_t i = 0, n = welded.size(); i < n; ++i) {
    const b2Vec2 &prev = welded[(i + n - 1) % n], &cur = welded[i], &next = welded[(i + 1) % n];
    const double cross =
        (double(cur.x) - prev.x) * (double(next.y) - cur.y) - (double(cur.y) - prev.y) * (double(next.x) - cur.x);
    if (cross != 0) v.push_back(cur);
  }
  const auto keep = [&](std::vector<b2Vec2> piece) {
    if (fitsPhysicsPolygon(piece))
      out.push_back(std::move(piece));
    else
      leaveOut(piece.size(), "it has no area the physics library can use");
  };
  const size_t n = v.size(), limit = size_t(b2_maxPolygonVertices);
  if (n < 3) {
    leaveOut(convex.size(), "fewer than three of its points lie apart and off one line");
  } else if (n <= limit) {
    keep(std::move(v));
  } else {
    // A fan around the first point: every piece takes the first point and
    // a run of consecutive ones, so each is convex as the whole is, and
    // the pieces tile the outline without overlap.
    for (size_t k = 1; k + 1 < n;) {
      const size_t last = std::min(k + limit - 2, n - 1);
      std::vector<b2Vec2> piece{v[0]};
      piece.insert(piece.end(), v.begin() + std::ptrdiff_t(k), v.begin() + std::ptrdiff_t(last) + 1);
      keep(std::move(piece));
      k = last;
    }
  }
  return out;
}

}  // namespace quorvel::physics
