#include "com/quorvel/utils/PolyDecompBayazit.h"

#include <algorithm>
#include <cmath>

#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::utils {

namespace {

using Point = PolyDecompBayazit::Point;
using Outline = PolyDecompBayazit::Outline;

// Cyclic access over any index (the searches reach at most n below 0 and 2n
// above).
const Point& at(const Outline& p, int64_t i) {
  const auto n = int64_t(p.size());
  return p[size_t(((i % n) + n) % n)];
}

bool finite(const Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= PolyDecompBayazit::MAX_COORDINATE &&
         std::fabs(p.y) <= PolyDecompBayazit::MAX_COORDINATE;
}

bool allFinite(const Outline& p) { return std::all_of(p.begin(), p.end(), finite); }

void combineClose(Outline& p) {
  Outline out;
  out.reserve(p.size());
  for (int64_t i = 0, n = int64_t(p.size()); i < n; ++i)
    if (PolyDecompBayazit::sqdist(at(p, i), at(p, i + 1)) > PolyDecompBayazit::EPSILON) out.push_back(at(p, i));
  p = std::move(out);
}

void combineColinear(Outline& p) {
  Outline out;
  out.reserve(p.size());
  for (int64_t i = 0, n = int64_t(p.size()); i < n; ++i)
    if (PolyDecompBayazit::getIntersection(at(p, i - 1), at(p, i), at(p, i), at(p, i + 1))) out.push_back(at(p, i));
  p = std::move(out);
}

void makeCCW(Outline& p) {
  if (p.empty()) return;
  int64_t b = 0;
  for (int64_t i = 1, n = int64_t(p.size()); i < n; ++i)
    if (at(p, i).y < at(p, b).y || (at(p, i).y == at(p, b).y && at(p, i).x > at(p, b).x)) b = i;
  if (!PolyDecompBayazit::left(at(p, b - 1), at(p, b), at(p, b + 1))) std::reverse(p.begin(), p.end());
}

// Dropping a spike's tip can leave its two base points coinciding, and
// merging those can leave a point on a straight run: cleaning repeats until
// nothing changes. Each pass drops a point or ends it; the bound only keeps
// a pathological outline (spikes nested hundreds deep) from costing a pass
// per point, and such an outline is refused later by the crossing test.
void clean(Outline& p) {
  for (int pass = 0; pass < 16 && !p.empty(); ++pass) {
    const size_t before = p.size();
    combineClose(p);
    combineColinear(p);
    if (p.size() == before) break;
  }
  makeCCW(p);
}

// The points lower..upper, or lower..end then 0..upper, with an optional
// extra point closing the range, cleaned and oriented.
Outline fromRange(const Outline& p, int64_t lower, int64_t upper, const Point* closing = nullptr) {
  Outline out;
  if (lower < upper) {
    out.assign(p.begin() + lower, p.begin() + upper + 1);
  } else {
    out.assign(p.begin() + lower, p.end());
    out.insert(out.end(), p.begin(), p.begin() + upper + 1);
  }
  if (closing) out.push_back(*closing);
  clean(out);
  return out;
}

int sign(double v) { return (v > 0) - (v < 0); }

// Whether c lies within the box of a-b (c is known to be on its line).
bool within(const Point& a, const Point& b, const Point& c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

// Whether the closed segments a-b and c-d share a point.
bool segmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) {
  const int o1 = sign(PolyDecompBayazit::area(a, b, c)), o2 = sign(PolyDecompBayazit::area(a, b, d));
  const int o3 = sign(PolyDecompBayazit::area(c, d, a)), o4 = sign(PolyDecompBayazit::area(c, d, b));
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
         (o4 == 0 && within(c, d, b));
}

// A simple outline: no edge meets another except its two neighbours at the
// shared ends, and no edge folds back onto the one before it.
bool isSimple(const Outline& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const Point &prev = at(p, int64_t(i) - 1), &cur = p[i], &next = at(p, int64_t(i) + 1);
    if (cur == next) return false;
    const double dot = (prev.x - cur.x) * (next.x - cur.x) + (prev.y - cur.y) * (next.y - cur.y);
    if (PolyDecompBayazit::area(prev, cur, next) == 0 && dot > 0) return false;
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours across the end
      if (segmentsMeet(p[i], p[i + 1], p[j], at(p, int64_t(j) + 1))) return false;
    }
  return true;
}

// A reflex vertex worth a cut: one that turns right by more than the
// rounding of its coordinates. A cut point lands on its edge only to within
// that rounding, and a vertex beside it on a straight line can come out
// turning right by a hair; its rays then run along its own edges and find
// nothing to cut to. Treated as straight, it leaves its piece convex to
// within the same rounding.
bool bends(const Point& prev, const Point& cur, const Point& next) {
  const double a = PolyDecompBayazit::area(prev, cur, next);
  if (!(a < 0)) return false;
  const double size = std::max(
      {std::fabs(prev.x), std::fabs(prev.y), std::fabs(cur.x), std::fabs(cur.y), std::fabs(next.x), std::fabs(next.y)});
  const double edges =
      std::sqrt(PolyDecompBayazit::sqdist(prev, cur)) + std::sqrt(PolyDecompBayazit::sqdist(cur, next));
  return -a > 1e-13 * size * edges;
}

// Whether the cut from vertex a to vertex b of the outline runs clear of
// every edge that does not end at a or b.
bool sees(const Outline& p, int64_t a, int64_t b) {
  const auto n = int64_t(p.size());
  for (int64_t k = 0; k < n; ++k) {
    const int64_t k1 = (k + 1) % n;
    if (k == a || k == b || k1 == a || k1 == b) continue;
    if (segmentsMeet(p[size_t(a)], p[size_t(b)], p[size_t(k)], p[size_t(k1)])) return false;
  }
  return true;
}

// The split itself, on an explicit stack in the order the recursive form
// visits: the part to go first is pushed last. Returns the reason the
// outline cannot be split, or null.
const char* split(const Outline& root, std::vector<Outline>& pieces, int64_t& work) {
  constexpr double kMax = PolyDecompBayazit::MAX_DISTANCE;
  std::vector<Outline> todo;
  todo.push_back(root);
  while (!todo.empty()) {
    Outline poly = std::move(todo.back());
    todo.pop_back();
    const auto n = int64_t(poly.size());
    if (n < 3) continue;
    work -= 3 * n;
    if (work < 0) return "it needs too much work to split";
    int64_t i = 0;
    while (i < n && !bends(at(poly, i - 1), at(poly, i), at(poly, i + 1))) ++i;
    if (i == n) {
      if (!allFinite(poly)) return "a cut gave a point that is not a finite number";
      pieces.push_back(std::move(poly));
      continue;
    }
    const Point &prev = at(poly, i - 1), &cur = at(poly, i), &next = at(poly, i + 1);
    double lowerDist = kMax, upperDist = kMax;
    int64_t lowerIndex = 0, upperIndex = 0;
    std::optional<Point> lowerInt, upperInt;
    for (int64_t j = 0; j < n; ++j) {
      if (PolyDecompBayazit::left(prev, cur, at(poly, j)) && PolyDecompBayazit::rightOn(prev, cur, at(poly, j - 1))) {
        const auto p = PolyDecompBayazit::getIntersection(prev, cur, at(poly, j), at(poly, j - 1));
        if (p && PolyDecompBayazit::right(next, cur, *p)) {
          const double d = PolyDecompBayazit::sqdist(cur, *p);
          if (d < lowerDist) {
            lowerDist = d;
            lowerInt = p;
            lowerIndex = j;
          }
        }
      }
      if (PolyDecompBayazit::left(next, cur, at(poly, j + 1)) && PolyDecompBayazit::rightOn(next, cur, at(poly, j))) {
        const auto p = PolyDecompBayazit::getIntersection(next, cur, at(poly, j), at(poly, j + 1));
        if (p && PolyDecompBayazit::left(prev, cur, *p)) {
          const double d = PolyDecompBayazit::sqdist(cur, *p);
          if (d < upperDist) {
            upperDist = d;
            upperInt = p;
            upperIndex = j;
          }
        }
      }
    }
    Outline first, second;
    if (lowerIndex == (upperIndex + 1) % n) {
      // Both rays end on one edge: cut to a new point between the two hits.
      if (!lowerInt || !upperInt) return "a reflex vertex faces no edge on one side";
      const Point s{(lowerInt->x + upperInt->x) / 2, (lowerInt->y + upperInt->y) / 2};
      if (!finite(s)) return "a cut gave a point that is not a finite number";
      // The cut point joins each part before it is oriented: oriented
      // without it, a part is closed by a shortcut that can turn the other
      // way at its lowest point, and would be reversed by mistake.
      first = fromRange(poly, i, upperIndex, &s);
      second = fromRange(poly, lowerIndex, i, &s);
    } else {
      // Cut to the closest vertex between the two hits that i can see.
      // Lying between the hits is not enough: an edge can pass between i
      // and the closest such vertex, and a cut across it makes parts that
      // cross themselves and pieces outside the outline. Only a vertex
      // whose cut crosses and touches no edge is taken.
      const int64_t end = upperIndex + (lowerIndex > upperIndex ? n : 0);
      double closestDist = kMax;
      int64_t closest = -1;
      for (int64_t j = lowerIndex; j <= end; ++j) {
        const int64_t k = j % n;
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (PolyDecompBayazit::leftOn(prev, cur, at(poly, j)) && PolyDecompBayazit::rightOn(next, cur, at(poly, j))) {
          const double d = PolyDecompBayazit::sqdist(cur, at(poly, j));
          if (d < closestDist) {
            work -= n;
            if (!sees(poly, i, k)) continue;
            closestDist = d;
            closest = k;
          }
        }
      }
      work -= end - lowerIndex + 1;
      if (work < 0) return "it needs too much work to split";
      if (closest < 0) return "a reflex vertex sees no vertex to cut to";
      first = fromRange(poly, i, closest);
      second = fromRange(poly, closest, i);
    }
    // On a simple outline both parts are smaller; anything else would
    // never end.
    if (int64_t(first.size()) >= n || int64_t(second.size()) >= n) return "a cut does not make the polygon smaller";
    if (first.size() < second.size()) {
      todo.push_back(std::move(second));
      todo.push_back(std::move(first));
    } else {
      todo.push_back(std::move(first));
      todo.push_back(std::move(second));
    }
  }
  return nullptr;
}

void refuse(const Outline& p, const char* why) {
  runtime::trace("PolyDecompBayazit: an outline of " + std::to_string(p.size()) +
                 " points has no convex pieces: " + why);
}

Point pointOf(const std::shared_ptr<kit::Point>& p) {
  if (!p) runtime::throwNullReference();
  return {p->x, p->y};
}

std::shared_ptr<kit::Point> kitPoint(const Point& p) { return std::make_shared<kit::Point>(p.x, p.y); }

runtime::Dynamic kitPoints(const Outline& points) {
  std::vector<runtime::Dynamic> items;
  items.reserve(points.size());
  for (const Point& p : points) items.emplace_back(kitPoint(p));
  return runtime::Dynamic::array(std::move(items));
}

Outline outlineOf(const runtime::Dynamic& value) {
  Outline out;
  if (value.isNull()) return out;
  const auto& items = value.asArray().items;
  out.reserve(items.size());
  for (const runtime::Dynamic& item : items) out.push_back(pointOf(item.as<kit::Point>()));
  return out;
}

// The script forms of the primitives: kit points, null checked.
double areaOf(std::shared_ptr<kit::Point> a, std::shared_ptr<kit::Point> b, std::shared_ptr<kit::Point> c) {
  return PolyDecompBayazit::area(pointOf(a), pointOf(b), pointOf(c));
}
bool leftOf(std::shared_ptr<kit::Point> a, std::shared_ptr<kit::Point> b, std::shared_ptr<kit::Point> c) {
  return PolyDecompBayazit::left(pointOf(a), pointOf(b), pointOf(c));
}
bool leftOnOf(std::shared_ptr<kit::Point> a, std::shared_ptr<kit::Point> b, std::shared_ptr<kit::Point> c) {
  return PolyDecompBayazit::leftOn(pointOf(a), pointOf(b), pointOf(c));
}
bool rightOf(std::shared_ptr<kit::Point> a, std::shared_ptr<kit::Point> b, std::shared_ptr<kit::Point> c) {
  return PolyDecompBayazit::right(pointOf(a), pointOf(b), pointOf(c));
}
bool rightOnOf(std::shared_ptr<kit::Point> a, std::shared_ptr<kit::Point> b, std::shared_ptr<kit::Point> c) {
  return PolyDecompBayazit::rightOn(pointOf(a), pointOf(b), pointOf(c));
}
double sqdistOf(std::shared_ptr<kit::Point> a, std::shared_ptr<kit::Point> b) {
  return PolyDecompBayazit::sqdist(pointOf(a), pointOf(b));
}
std::shared_ptr<kit::Point> intersectionOf(std::shared_ptr<kit::Point> p1, std::shared_ptr<kit::Point> p2,
                                           std::shared_ptr<kit::Point> q1, std::shared_ptr<kit::Point> q2) {
  const auto p = PolyDecompBayazit::getIntersection(pointOf(p1), pointOf(p2), pointOf(q1), pointOf(q2));
  return p ? kitPoint(*p) : nullptr;
}

}  // namespace

PolyDecompBayazit::PolyDecompBayazit(Outline outline) : points(std::move(outline)) {
  // The cleaning would quietly drop a point that is not a number (every
  // test on it fails) and leave a shape cut by its neighbours.
  if (!allFinite(points)) {
    refuse(points, "a coordinate is not a finite number or is too large");
    points.clear();
    return;
  }
  clean(points);
}

std::shared_ptr<PolyDecompBayazit> PolyDecompBayazit::fromKitPoints(const runtime::Dynamic& value) {
  return std::make_shared<PolyDecompBayazit>(outlineOf(value));
}

const PolyDecompBayazit::Point& PolyDecompBayazit::at(int32_t i) const {
  if (points.empty()) runtime::throwOutOfRange();
  return utils::at(points, i);
}

bool PolyDecompBayazit::isReflex(int32_t i) const {
  if (points.empty()) runtime::throwOutOfRange();
  return right(utils::at(points, int64_t(i) - 1), utils::at(points, i), utils::at(points, int64_t(i) + 1));
}

std::shared_ptr<PolyDecompBayazit> PolyDecompBayazit::polyFromRange(int32_t lower, int32_t upper) const {
  const auto n = int32_t(points.size());
  if (lower < 0 || lower >= n || upper < 0 || upper >= n) runtime::throwOutOfRange();
  return std::shared_ptr<PolyDecompBayazit>(new PolyDecompBayazit(Cleaned{}, fromRange(points, lower, upper)));
}

void PolyDecompBayazit::combineClosePoints() { combineClose(points); }
void PolyDecompBayazit::combineColinearPoints() { combineColinear(points); }
void PolyDecompBayazit::makeCCW() { utils::makeCCW(points); }

std::vector<PolyDecompBayazit::Outline> PolyDecompBayazit::convexPieces() const {
  std::vector<Outline> pieces;
  // Scripts may have written the points since construction.
  if (!allFinite(points)) {
    refuse(points, "a coordinate is not a finite number or is too large");
    return pieces;
  }
  if (points.size() < 3) {
    refuse(points, "fewer than three points lie off one line");
    return pieces;
  }
  const auto n = int64_t(points.size());
  int64_t work = kWorkLimit - n * n / 2;
  if (work < 0) {
    refuse(points, "it needs too much work to split");
    return pieces;
  }
  if (!isSimple(points)) {
    refuse(points, "its edges cross or touch");
    return pieces;
  }
  if (const char* why = split(points, pieces, work)) {
    refuse(points, why);
    pieces.clear();
  }
  return pieces;
}

void PolyDecompBayazit::decompose(const runtime::Dynamic& callback) const {
  if (!callback.isFunction()) runtime::throwNullFunction();
  for (Outline& piece : convexPieces())
    callback(std::shared_ptr<PolyDecompBayazit>(new PolyDecompBayazit(Cleaned{}, std::move(piece))));
}

double PolyDecompBayazit::area(const Point& a, const Point& b, const Point& c) {
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

double PolyDecompBayazit::sqdist(const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}

std::optional<PolyDecompBayazit::Point> PolyDecompBayazit::getIntersection(const Point& p1, const Point& p2,
                                                                           const Point& q1, const Point& q2) {
  const double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
  const double a2 = q2.y - q1.y, b2 = q1.x - q2.x, c2 = a2 * q1.x + b2 * q1.y;
  const double det = a1 * b2 - a2 * b1;
  if (!(std::fabs(det) > EPSILON)) return std::nullopt;
  return Point{(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
}

std::string PolyDecompBayazit::pointsText(const Outline& points) {
  std::string out = "[";
  for (size_t i = 0; i < points.size(); ++i) {
    if (i) out += ",";
    out += kit::Point(points[i].x, points[i].y).toString();
  }
  return out + "]";
}

HELIX_DEFINE_CLASS(PolyDecompBayazit, "com.quorvel.utils.PolyDecompBayazit", runtime::Object) {
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
     return PolyDecompBayazit::fromKitPoints(args.empty() ? runtime::Dynamic() : args[0]);
   })
      // Reading gives new kit points: changing one leaves the polygon as it
      // is; writing an array replaces the points as given, uncleaned.
      .property(
          "points", [](PolyDecompBayazit& p) { return kitPoints(p.points); },
          [](PolyDecompBayazit& p, const runtime::Dynamic& v) { p.points = outlineOf(v); })
      .rawMethod("at",
                 [](PolyDecompBayazit& p, runtime::Args args) {
                   return runtime::Dynamic(kitPoint(p.at(runtime::argAt<int32_t>(args, 0))));
                 })
      .method("isReflex", &PolyDecompBayazit::isReflex)
      .method("polyFromRange", &PolyDecompBayazit::polyFromRange)
      .method("combineClosePoints", &PolyDecompBayazit::combineClosePoints)
      .method("combineColinearPoints", &PolyDecompBayazit::combineColinearPoints)
      .method("makeCCW", &PolyDecompBayazit::makeCCW)
      .method("decompose", &PolyDecompBayazit::decompose)
      .staticMethod("area", &areaOf)
      .staticMethod("left", &leftOf)
      .staticMethod("leftOn", &leftOnOf)
      .staticMethod("right", &rightOf)
      .staticMethod("rightOn", &rightOnOf)
      .staticMethod("sqdist", &sqdistOf)
      .staticMethod("getIntersection", &intersectionOf)
      .staticProperty("EPSILON", [] { return PolyDecompBayazit::EPSILON; })
      .staticProperty("MAX_DISTANCE", [] { return PolyDecompBayazit::MAX_DISTANCE; });
}

}  // namespace quorvel::utils
