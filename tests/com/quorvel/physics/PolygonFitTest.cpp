#include "com/quorvel/physics/PolygonFit.h"

#include <box2d/b2_polygon_shape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "com/quorvel/utils/PolyDecompBayazit.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::physics::fitsPhysicsPolygon;
using quorvel::physics::splitForPhysics;

double area(const std::vector<b2Vec2>& p) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const b2Vec2 &a = p[i], &b = p[(i + 1) % p.size()];
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return sum / 2;
}

std::vector<b2Vec2> circle(int n, float radius) {
  std::vector<b2Vec2> out;
  for (int k = 0; k < n; ++k)
    out.emplace_back(radius * std::cos(float(k) * 2 * b2_pi / float(n)),
                     radius * std::sin(float(k) * 2 * b2_pi / float(n)));
  return out;
}

// Every piece is one the library accepts, made of the outline's own points
// and wound as it is, and the pieces add up to the outline's area (a fan of
// a convex outline does not overlap itself).
void expectPhysicsCover(const std::vector<b2Vec2>& outline, const std::string& name) {
  const auto pieces = splitForPhysics(outline);
  ASSERT_FALSE(pieces.empty()) << name;
  double sum = 0;
  for (const auto& piece : pieces) {
    EXPECT_TRUE(fitsPhysicsPolygon(piece)) << name;
    EXPECT_LE(piece.size(), size_t(b2_maxPolygonVertices)) << name;
    EXPECT_GT(area(piece), 0) << name;
    for (const b2Vec2& v : piece)
      EXPECT_NE(std::find_if(outline.begin(), outline.end(), [&](const b2Vec2& o) { return o.x == v.x && o.y == v.y; }),
                outline.end())
          << name;
    b2PolygonShape shape;
    shape.Set(piece.data(), int32(piece.size()));
    sum += area(piece);
  }
  EXPECT_NEAR(sum, area(outline), std::fabs(area(outline)) * 1e-6) << name;
}

TEST(PolygonFitTest, OnlyOutlinesThePhysicsLibraryAcceptsFit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<b2Vec2> vertices;
    bool fits;
  };
  std::vector<b2Vec2> nine;
  for (int i = 0; i < 9; ++i) nine.emplace_back(std::cos(i * 0.7f) * 5, std::sin(i * 0.7f) * 5);
  std::vector<b2Vec2> eight(nine.begin(), nine.end() - 1);
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
      {"square wound the other way", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
      {"concave outline (its hull is used)", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, true},
      {"eight points", eight, true},
      {"two points", {{0, 0}, {1, 0}}, false},
      {"nine points", nine, false},
      {"points on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
      {"a point welded to another", {{0, 0}, {1, 0}, {0.001f, 0.001f}}, false},
      {"no area to speak of", {{0, 0}, {1, 0}, {0, 0.00001f}}, false},
      {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, false},
      // Found by fuzzing: the library's hull never closes when its cross
      // products overflow a float.
      {"cross products past the float range",
       {{0, 8.69804174e-41f}, {3.7675444e+30f, 3.60626499e+33f}, {1.43546056e+28f, 3.64586101e+27f}},
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fitsPhysicsPolygon(c.vertices), c.fits) << c.name;
    if (!c.fits) continue;
    // The library would abort on an outline it refuses.
    b2PolygonShape shape;
    shape.Set(c.vertices.data(), int32(c.vertices.size()));
    EXPECT_GE(shape.m_count, 3) << c.name;
  }
}

TEST(PolygonFitTest, ConvexOutlinesSplitIntoPolygonsThePhysicsLibraryAccepts) {
  expectPhysicsCover(circle(40, 3), "a 40-gon");
  expectPhysicsCover(circle(9, 3), "one point above the limit");
  expectPhysicsCover(circle(500, 50), "a 500-gon");
  // Within the limit: the outline itself, untouched.
  const auto eight = circle(8, 2);
  EXPECT_EQ(splitForPhysics(eight), std::vector<std::vector<b2Vec2>>{eight});
}

TEST(PolygonFitTest, PointsTheLibraryWouldDropDoNotCountAgainstItsLimit) {
  // Eight corners, a welded copy of one and a point on a straight side:
  // still one polygon.
  const std::vector<b2Vec2> outline = {{0, 0}, {0.0001f, 0}, {2, -1}, {3, -0.5f}, {4, 0},
                                       {5, 2}, {4, 4},       {2, 5},  {0, 4},     {-1, 2}};
  const auto pieces = splitForPhysics(outline);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].size(), 8u);
}

TEST(PolygonFitTest, PiecesWithoutAnAreaAreLeftOutWithATrace) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<b2Vec2> outline;
  };
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"points on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
      {"smaller than the welding distance", {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.001f}}},
      {"a sliver", {{0, 0}, {1, 0}, {0, 0.00001f}}},
      {"not a number", {{0, 0}, {1, 0}, {nan, 1}}},
  };
  for (const auto& c : cases) {
    testing_support::TraceCapture traces;
    EXPECT_TRUE(splitForPhysics(c.outline).empty()) << c.name;
    EXPECT_TRUE(traces.contains("left out of the physics shapes")) << c.name;
  }
}

TEST(PolygonFitTest, AConcaveOutlineBecomesPhysicsPolygonsCoveringIt) {
  // The whole path a region outline takes: convex pieces, then polygons
  // within the library's limit. A comb whose teeth join a round top: its
  // pieces include ones above the vertex limit.
  using quorvel::utils::PolyDecompBayazit;
  PolyDecompBayazit::Outline comb;
  for (int k = 0; k <= 20; ++k) {
    const double angle = b2_pi * k / 20;
    comb.push_back({10 * std::cos(angle), 10 * std::sin(angle) + 10});
  }
  for (int t = 0; t < 10; ++t) {
    const double x = -10 + 2 * t;
    comb.push_back({x, 0});
    comb.push_back({x + 1, 0});
    comb.push_back({x + 1, 9});
    comb.push_back({x + 2, 9});
  }
  comb.back().y = 10;
  double whole = 0;
  for (size_t i = 0; i < comb.size(); ++i) {
    const auto &a = comb[i], &b = comb[(i + 1) % comb.size()];
    whole += (a.x * b.y - b.x * a.y) / 2;
  }
  double sum = 0;
  bool split = false;
  for (const auto& piece : PolyDecompBayazit(comb).convexPieces()) {
    std::vector<b2Vec2> vertices;
    for (const auto& p : piece) vertices.emplace_back(float(p.x), float(p.y));
    split = split || vertices.size() > size_t(b2_maxPolygonVertices);
    for (const auto& polygon : splitForPhysics(vertices)) {
      EXPECT_TRUE(fitsPhysicsPolygon(polygon));
      sum += area(polygon);
    }
  }
  EXPECT_TRUE(split);
  EXPECT_NEAR(sum, std::fabs(whole), std::fabs(whole) * 1e-5);
}

}  // namespace
