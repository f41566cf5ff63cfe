/*
 * Checks the split of an outline into convex pieces, first on small outlines with exact expected
 * pieces, then on large and random ones by properties that hold for a correct split. Outlines that
 * cannot be split must give no piece and trace a reason, so many tests read the captured trace
 * beside the result. The geometric primitives and index handling are tested on their own, and the
 * last fixture drives the same class by name with dynamic values, as a script does.
 */
#include "com/quorvel/utils/PolyDecompBayazit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kit/geom/Point.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::utils::PolyDecompBayazit;
using Outline = PolyDecompBayazit::Outline;
using testing_support::errorOf;
using testing_support::TraceCapture;

// One line for each piece, so a comparison is sensitive to the order of the pieces and to the
// vertex each one starts at, and a mismatch prints readable coordinates.
std::string text(const std::vector<Outline>& pieces) {
  std::string out;
  for (const auto& piece : pieces) out += PolyDecompBayazit::pointsText(piece) + "\n";
  return out;
}

// Twice the signed area (shoelace); positive for the winding makeCCW gives.
double doubleArea(const Outline& p) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    // The modulo joins the last point to the first and closes the outline. A 4 by 4 square gives
    // 32, twice its area of 16.
    const auto &a = p[i], &b = p[(i + 1) % p.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Convex to within rounding: a cut point sits on its edge only to within
// the last bits of its coordinates.
bool isConvex(const Outline& p) {
  // The size is added before 1 is taken away because the index is unsigned: at i = 0 a plain i - 1
  // would wrap to a huge number, whose remainder is in general not the last vertex.
  for (size_t i = 0; i < p.size(); ++i)
    if (PolyDecompBayazit::area(p[(i + p.size() - 1) % p.size()], p[i], p[(i + 1) % p.size()]) < -1e-9) return false;
  return true;
}

// Every piece convex and wound the same way, and together as large as the
// outline: Bayazit's pieces do not overlap, so a missing or doubled piece,
// or one cut on the wrong side, shows in the sum.
void expectConvexCover(const Outline& outline, const std::string& name) {
  const auto pieces = PolyDecompBayazit(outline).convexPieces();
  // A failed ASSERT leaves this helper but not the test that called it, so a caller that loops has
  // to look at HasFailure itself.
  ASSERT_FALSE(pieces.empty()) << name;
  double sum = 0;
  for (const auto& piece : pieces) {
    EXPECT_GE(piece.size(), 3u) << name;
    EXPECT_TRUE(isConvex(piece)) << name << ": " << PolyDecompBayazit::pointsText(piece);
    EXPECT_GT(doubleArea(piece), 0) << name << ": " << PolyDecompBayazit::pointsText(piece);
    sum += doubleArea(piece);
  }
  // The outline may be wound either way while each piece must be positive, hence the absolute
  // value. The tolerance grows with the area, as the rounding error does.
  const double whole = std::fabs(doubleArea(outline));
  EXPECT_NEAR(sum, whole, whole * 1e-9) << name << "\n" << text(pieces);
}

TEST(PolyDecompBayazitTest, OutlinesSplitIntoTheirPiecesInOrder) {
  struct Case {
    const char* name;
    Outline outline;
    std::vector<Outline> pieces;
  };
  // In the notch case the two edges at (2,1), carried on past it, reach the base at x = 4/3 and x
  // = 8/3, so the cut ends at their midpoint (2,0), a point the outline did not have. In the L the
  // cut runs from (2,2) to the existing vertex (0,0), which then appears in both pieces. The
  // variant with the extra point (3,-1) splits into parts of four and five points, so size decides
  // the order there.
  const std::vector<Case> cases = {
      {"a convex quadrilateral wound the other way is reversed",
       {{0, 0}, {0, 4}, {4, 4}, {4, 0}},
       {{{4, 0}, {4, 4}, {0, 4}, {0, 0}}}},
      {"a vertex in the middle of a side is dropped",
       {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}},
       {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
      // Dropping points on a straight run first would lose the corner
      // (4,0) altogether: its copy makes a zero-length edge.
      {"equal consecutive points collapse to one before anything else",
       {{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}},
       {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
      {"both rays hit one edge: a cut to the midpoint of the hits, second part first on equal sizes",
       {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}},
       {{{4, 0}, {4, 4}, {2, 1}, {2, 0}}, {{2, 1}, {0, 4}, {0, 0}, {2, 0}}}},
      {"an L is cut to the vertex it sees, second part first on equal sizes",
       {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}},
       {{{0, 0}, {4, 0}, {4, 2}, {2, 2}}, {{2, 2}, {2, 4}, {0, 4}, {0, 0}}}},
      {"the smaller part goes first",
       {{0, 0}, {3, -1}, {6, 0}, {6, 2}, {2, 2}, {2, 4}, {0, 4}},
       {{{2, 2}, {2, 4}, {0, 4}, {0, 0}}, {{0, 0}, {3, -1}, {6, 0}, {6, 2}, {2, 2}}}},
      {"a spike's tip goes, and then the point it leaves doubled",
       {{0, 0}, {4, 0}, {4, 4}, {6, 6}, {4, 4}, {0, 4}},
       {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
      {"a spike from the middle of a side leaves the plain side",
       {{0, 0}, {2, 0}, {2, -3}, {2, 0}, {4, 0}, {4, 4}, {0, 4}},
       {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(text(PolyDecompBayazit(c.outline).convexPieces()), text(c.pieces)) << c.name;
}

TEST(PolyDecompBayazitTest, DegenerateOutlinesGiveNoPieceAndSayWhy) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Outline outline;
    const char* why;
  };
  // Points on one line and the bare spike start with four points and fall below three once the
  // redundant ones are dropped. The bow-tie has edges crossing at (2,2). In the overflow case each
  // coordinate is finite, but 1e200 * 1e200 is beyond the range of a double.
  const std::vector<Case> cases = {
      {"no points", {}, "fewer than three points"},
      {"two points", {{0, 0}, {3, 1}}, "fewer than three points"},
      {"points on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "fewer than three points"},
      {"a spike and nothing else", {{0, 0}, {4, 0}, {8, 0}, {4, 0}}, "fewer than three points"},
      {"a bow-tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, "cross or touch"},
      {"two squares meeting at a corner", {{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, "cross or touch"},
      {"a vertex on another edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "cross or touch"},
      {"not a number", {{0, 0}, {4, 0}, {nan, 4}, {0, 4}}, "not a finite number"},
      {"infinity", {{0, 0}, {inf, 0}, {4, 4}, {0, 4}}, "not a finite number"},
      {"a coordinate whose areas overflow", {{0, 0}, {1e200, 0}, {1e200, 1e200}, {0, 4}}, "too large"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the reason traced for one outline from satisfying the
    // check of the next.
    TraceCapture traces;
    EXPECT_TRUE(PolyDecompBayazit(c.outline).convexPieces().empty()) << c.name;
    EXPECT_TRUE(traces.contains(c.why)) << c.name << ": " << (traces.lines().empty() ? "" : traces.lines().back());
  }
}

TEST(PolyDecompBayazitTest, ALowestPointTieTakesTheOneFurtherRight) {
  // Wound one way at (0,0) and the other at (5,0): only the point at x 5
  // makes the orientation step reverse the points.
  PolyDecompBayazit p;
  // The points are set on the field, so the constructor does not tidy them first. The turn at
  // (0,0) measures +5, but (2,3), (5,0) and (1,4) all lie on x + y = 5, so the turn at (5,0)
  // measures 0, which is not a strict left turn.
  p.points = {{0, 0}, {2, 3}, {5, 0}, {1, 4}};
  p.makeCCW();
  EXPECT_EQ(PolyDecompBayazit::pointsText(p.points), PolyDecompBayazit::pointsText({{1, 4}, {5, 0}, {2, 3}, {0, 0}}));
}

TEST(PolyDecompBayazitTest, LinesMeetUnlessParallelDownToTheSmallestNormalDeterminant) {
  using P = PolyDecompBayazit::Point;
  EXPECT_FALSE(PolyDecompBayazit::getIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}));
  // Two stretches of the same line count as parallel too, so there is no single point to return.
  EXPECT_FALSE(PolyDecompBayazit::getIntersection({0, 0}, {1, 0}, {3, 0}, {5, 0}));
  const auto cross = PolyDecompBayazit::getIntersection({0, 0}, {4, 4}, {0, 4}, {4, 0});
  ASSERT_TRUE(cross);
  EXPECT_EQ(*cross, (P{2, 2}));
  // A determinant of 1e-300 is tiny but not parallel.
  const auto steep = PolyDecompBayazit::getIntersection({0, 0}, {1e-150, 0}, {0, 0}, {0, 1e-150});
  ASSERT_TRUE(steep);
  EXPECT_EQ(*steep, (P{0, 0}));
  // The result is twice the triangle's area: 4 * 3 = 12 for a triangle of area 6.
  EXPECT_EQ(PolyDecompBayazit::area({0, 0}, {4, 0}, {0, 3}), 12);
  // Three points on one line have area 0, which the On variants accept and the strict ones reject.
  EXPECT_TRUE(PolyDecompBayazit::leftOn({0, 0}, {1, 0}, {2, 0}));
  EXPECT_FALSE(PolyDecompBayazit::left({0, 0}, {1, 0}, {2, 0}));
  EXPECT_TRUE(PolyDecompBayazit::rightOn({0, 0}, {1, 0}, {2, 0}));
  EXPECT_TRUE(PolyDecompBayazit::right({0, 0}, {1, 0}, {0, -1}));
}

TEST(PolyDecompBayazitTest, ACombWithManyTeethIsCoveredByConvexPieces) {
  // A base 0..81 by 0..4 with 40 teeth 1 wide and 10 high, 1 apart.
  Outline comb = {{0, 0}, {81, 0}, {81, 4}};
  // Teeth are added from right to left, which continues the counter-clockwise walk begun along the
  // base. At t = 40 the tooth spans x 79 to 80, and at t = 1 it spans 0 to 1.
  for (int t = 40; t >= 1; --t) {
    const double x = 2.0 * t;
    comb.push_back({x, 4});
    comb.push_back({x, 14});
    comb.push_back({x - 1, 14});
    comb.push_back({x - 1, 4});
  }
  comb.push_back({0, 4});
  TraceCapture traces;
  expectConvexCover(comb, "comb");
  // An empty trace shows that the outline was split without any complaint.
  EXPECT_TRUE(traces.lines().empty());
}

TEST(PolyDecompBayazitTest, RandomStarShapedOutlinesAreCoveredByConvexPieces) {
  // Strictly increasing angles about a centre inside make a simple outline
  // with reflex vertices wherever the radius dips.
  std::mt19937 random(18);
  for (int round = 0; round < 2000; ++round) {
    std::uniform_int_distribution<int> count(4, 40);
    std::uniform_real_distribution<double> radius(1, 100), jitter(0.1, 0.9);
    const int n = count(random);
    Outline star;
    for (int k = 0; k < n; ++k) {
      // Each point stays within its own sector, between 0.1 and 0.9 of its width. Neighbours are
      // therefore at most 1.8 sectors apart, which for four points is 162 degrees; a gap of 180 or
      // more would put the centre outside the outline.
      const double angle = (k + jitter(random)) * 2 * M_PI / n, r = radius(random);
      star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    expectConvexCover(star, "star " + std::to_string(round) + " " + PolyDecompBayazit::pointsText(star));
    // Stops at the first bad outline instead of reporting up to 2000 of them.
    if (HasFailure()) return;
    if (HasFailure()) return;
  }
}

TEST(PolyDecompBayazitTest, GridOutlinesAreCoveredOrRefusedForTouchingEdges) {
  // Star outlines rounded to a coarse grid: straight runs, coinciding
  // points and cut points that land on a straight line everywhere. Rounding
  // can make edges touch or cross; those are refused, every other outline
  // is covered exactly.
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    std::uniform_int_distribution<int> count(4, 30);
    std::uniform_real_distribution<double> radius(1, 12), jitter(0.0, 1.0);
    const int n = count(random);
    Outline star;
    for (int k = 0; k < n; ++k) {
      const double angle = (k + jitter(random)) * 2 * M_PI / n, r = radius(random);
      // Rounding to whole coordinates makes exact coincidences common, which random doubles would
      // hardly ever produce.
      star.push_back({std::round(r * std::cos(angle)), std::round(r * std::sin(angle))});
    }
    const std::string name = PolyDecompBayazit::pointsText(star);
    TraceCapture traces;
    // An empty result passes only with one of these two reasons in the trace; a refusal for
    // anything else fails.
    if (PolyDecompBayazit(star).convexPieces().empty()) {
      EXPECT_TRUE(traces.contains("cross or touch") || traces.contains("fewer than three")) << name;
    } else {
      expectConvexCover(star, name);
    }
    if (HasFailure()) return;
  }
}

TEST(PolyDecompBayazitTest, ConstructionLeavesTheCallersPointsAsTheyAre) {
  // (2,4) lies in the middle of a side, so the object keeps four of these five points while the
  // caller's vector still has all of them.
  const Outline given = {{0, 0}, {0, 4}, {2, 4}, {4, 4}, {4, 0}};
  Outline copy = given;
  const PolyDecompBayazit p(copy);
  EXPECT_EQ(copy, given);
  EXPECT_EQ(p.points.size(), 4u);
  // Cyclic access, as the searches use it.
  EXPECT_EQ(p.at(-1), p.points.back());
  EXPECT_EQ(p.at(4), p.points.front());
  // The range wraps past the end and takes indices 2, 3 and 0.
  EXPECT_EQ(p.polyFromRange(2, 0)->points.size(), 3u);
  // With no points there is nothing to wrap around. Ranges are stricter than at: index 4 wraps to
  // the first point there, but is refused as the end of a range.
  EXPECT_EQ(errorOf([] { PolyDecompBayazit().at(0); }), "Index Out Of Range");
  EXPECT_EQ(errorOf([&] { p.polyFromRange(0, 4); }), "Index Out Of Range");
}

class PolyDecompBayazitByNameTest : public ::testing::Test {
 protected:
  // Both classes are registered before a test creates an instance by name or looks a class up.
  void SetUp() override { runtime::registerClasses<PolyDecompBayazit, kit::Point>(); }
  static runtime::Dynamic points(const Outline& outline) {
    std::vector<runtime::Dynamic> items;
    for (const auto& p : outline) items.emplace_back(std::make_shared<kit::Point>(p.x, p.y));
    return runtime::Dynamic::array(std::move(items));
  }
};

TEST_F(PolyDecompBayazitByNameTest, ScriptsDecomposeWithAFunctionValue) {
  const auto given = points({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  const std::string before = given.toString();
  const runtime::Dynamic poly = runtime::createInstance("com.quorvel.utils.PolyDecompBayazit", {&given, 1});
  std::vector<std::string> seen;
  // The callback records the text of each piece while it runs, so the order of the calls is
  // checked along with their contents.
  const auto callback = runtime::Dynamic::function([&](runtime::Args args) {
    seen.push_back(args[0].get("points").toString());
    return runtime::Dynamic();
  });
  poly.callMethod("decompose", {&callback, 1});
  EXPECT_EQ(seen, (std::vector<std::string>{"[(x=0, y=0),(x=4, y=0),(x=4, y=2),(x=2, y=2)]",
                                            "[(x=2, y=2),(x=2, y=4),(x=0, y=4),(x=0, y=0)]"}));
  EXPECT_EQ(given.toString(), before);
  const runtime::Dynamic three = 3, minusOne = -1;
  // Index 3 is (2,2), the inner corner of the L, and -1 wraps to the last point. Both are asked
  // after decompose, so they also show that the object still holds the whole outline.
  EXPECT_EQ(poly.callMethod("isReflex", {&three, 1}).toBool(), true);
  EXPECT_EQ(poly.callMethod("at", {&minusOne, 1}).toString(), "(x=0, y=4)");
}

TEST_F(PolyDecompBayazitByNameTest, BadArgumentsAreTextErrors) {
  const auto cls = runtime::findClass("com.quorvel.utils.PolyDecompBayazit");
  ASSERT_NE(cls, nullptr);
  const auto square = points({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const runtime::Dynamic poly = runtime::createInstance("com.quorvel.utils.PolyDecompBayazit", {&square, 1});
  EXPECT_EQ(errorOf([&] {
              const runtime::Dynamic none;
              poly.callMethod("decompose", {&none, 1});
            }),
            "Null Function Pointer");
  const runtime::Dynamic notPoints = runtime::Dynamic::array({runtime::Dynamic(3)});
  EXPECT_EQ(errorOf([&] {
              runtime::createInstance("com.quorvel.utils.PolyDecompBayazit", {&notPoints, 1});
            }),
            "Bad Cast");
  const runtime::Dynamic a = std::make_shared<kit::Point>(0, 0);
  // A null object argument is an error.
  const runtime::Dynamic args[] = {a, a, runtime::Dynamic()};
  EXPECT_EQ(errorOf([&] { cls->callStatic("area", args); }), "Null Object Reference");
  // A script writing fewer than three points gets no piece.
  poly.set("points", points({{0, 0}, {4, 0}}));
  int calls = 0;
  const auto count = runtime::Dynamic::function([&](runtime::Args) {
    ++calls;
    return runtime::Dynamic();
  });
  TraceCapture traces;
  poly.callMethod("decompose", {&count, 1});
  EXPECT_EQ(calls, 0);
}

}  // namespace
