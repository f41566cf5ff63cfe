/*
 * Runs a table of outlines through fitsPhysicsPolygon and compares the answers with what Box2D can
 * build. An accepted outline also goes to b2PolygonShape::Set, so a wrong yes shows up against the
 * real library. Refused outlines never reach Set.
 */
#include "com/quorvel/io/PolygonFit.h"

#include <box2d/b2_polygon_shape.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quorvel::io::fitsPhysicsPolygon;

TEST(PolygonFitTest, OnlyOutlinesThePhysicsLibraryAcceptsFit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<b2Vec2> vertices;
    bool fits;
  };
  std::vector<b2Vec2> nine;
  // Nine points on a circle of radius 5, 0.7 radians apart. The last angle is 8 * 0.7 = 5.6, short
  // of a full turn, so no two points meet and the count alone rules them out.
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
    // At least 3 rather than the input size, because the hull drops the inner point of the concave
    // outline.
    EXPECT_GE(shape.m_count, 3) << c.name;
  }
}

}  // namespace
