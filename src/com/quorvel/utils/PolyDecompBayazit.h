// PolyDecompBayazit: splits a simple polygon outline into convex pieces with
// Bayazit's decomposition, for region and terrain outlines that may be
// concave while physics polygons must be convex.
//
// Construction cleans the outline (coinciding neighbours merged, points on a
// straight run or at the tip of a spike dropped, repeated until nothing
// changes) and winds it counter-clockwise in the sense of `area` (y down,
// as scene data is). `decompose` then cuts at the first reflex vertex, to
// the nearest vertex in view or to a new point on the edge it faces, and
// goes on with both parts, the smaller first. Two guards keep the pieces
// inside the outline: a cut to a vertex must run clear of every edge (the
// nearest vertex between the two hits is not always in view), and a new cut
// point joins its parts before they are oriented (oriented without it, a
// part closed by the shortcut can be reversed by mistake).
//
// An outline that cannot be split soundly yields no piece at all, with a
// trace naming the problem: fewer than three points off one line, a
// coordinate that is not a finite number or is beyond +-1e150 (areas would
// overflow), edges that cross or touch, a cut that finds nothing to cut to,
// a part that is not smaller than the polygon it was cut from, or more work
// than kWorkLimit point visits. Pieces are gathered first and handed out only
// when the whole outline has split, so a caller never sees half an outline.
// The split runs on an explicit stack: no C++ recursion, however many
// reflex vertices.
//
// Depends on: runtime (reflection, trace), kit::Point (the points scripts
// see). Does not: know about physics limits (a piece may have any number of
// vertices; physics/PolygonFit splits pieces for the physics library).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace quorvel::utils {

class PolyDecompBayazit : public runtime::Object {
  HELIX_CLASS(PolyDecompBayazit)
 public:
  // The plain point the C++ callers pass; scripts see kit points.
  struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
  };
  using Outline = std::vector<Point>;

  // The smallest positive normal double: the parallel and close-point test.
  static constexpr double EPSILON = 2.2250738585072014e-308;
  // The largest finite double: the start of every nearest-distance search.
  static constexpr double MAX_DISTANCE = 1.7976931348623157e308;
  // Coordinates beyond this make areas overflow a double.
  static constexpr double MAX_COORDINATE = 1e150;
  // Point visits one decomposition may spend (the crossing test and the
  // searches at every cut) before the outline is refused.
  static constexpr int64_t kWorkLimit = int64_t(1) << 26;

  // Stores a cleaned, counter-clockwise copy of the outline.
  explicit PolyDecompBayazit(Outline points = {});
  // From an array of kit points (scripts; the factory by name). A null
  // array is an empty outline; an element that is not a point is "Bad Cast".
  static std::shared_ptr<PolyDecompBayazit> fromKitPoints(const runtime::Dynamic& points);

  Outline points;

  // Cyclic access: at(-1) is the last point, at(n) the first. A text error
  // on an empty outline.
  const Point& at(int32_t i) const;
  bool isReflex(int32_t i) const;
  // Points lower..upper inclusive, or lower..end then 0..upper when lower is
  // not below upper; built (and so cleaned) as a new polygon.
  std::shared_ptr<PolyDecompBayazit> polyFromRange(int32_t lower, int32_t upper) const;

  // The cleaning steps the constructor runs (each in one pass).
  void combineClosePoints();
  void combineColinearPoints();
  void makeCCW();

  // The convex pieces in the order `decompose` hands them out; empty (with a
  // trace) when the outline cannot be split. The fast path for C++ callers.
  std::vector<Outline> convexPieces() const;
  // Calls onPiece(const Outline&) once per convex piece, in order.
  template <class F>
  void forEachPiece(F&& onPiece) const {
    for (const Outline& piece : convexPieces()) onPiece(piece);
  }
  // Scripts: calls the function value once per piece with a new
  // PolyDecompBayazit holding that piece. A value that is not a function is
  // "Null Function Pointer", before any work.
  void decompose(const runtime::Dynamic& callback) const;

  static double area(const Point& a, const Point& b, const Point& c);
  static bool left(const Point& a, const Point& b, const Point& c) { return area(a, b, c) > 0; }
  static bool leftOn(const Point& a, const Point& b, const Point& c) { return area(a, b, c) >= 0; }
  static bool right(const Point& a, const Point& b, const Point& c) { return area(a, b, c) < 0; }
  static bool rightOn(const Point& a, const Point& b, const Point& c) { return area(a, b, c) <= 0; }
  static double sqdist(const Point& a, const Point& b);
  // Where the infinite lines p1-p2 and q1-q2 meet; nothing when parallel.
  static std::optional<Point> getIntersection(const Point& p1, const Point& p2, const Point& q1, const Point& q2);

  // The points as text, as the array of kit points prints:
  // "[(x=4, y=0),(x=4, y=4),(x=0, y=4)]".
  static std::string pointsText(const Outline& points);

 private:
  struct Cleaned {};
  // A piece already cleaned and oriented, stored as it is.
  PolyDecompBayazit(Cleaned, Outline points) : points(std::move(points)) {}
};

}  // namespace quorvel::utils
