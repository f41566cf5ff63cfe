/*
 * Checks how outlines in pixels become Box2D shapes: circles and polygons are shifted by half the
 * image size and divided by the physics scale, while wireframes become lists of edges. The fixture
 * pins that shared scale to 10, so 10 pixels make 1 unit in the expected numbers. One test goes
 * further and slides bodies through small Box2D worlds, comparing wireframe edges with plain ones.
 * The last calls the reader's methods by name with values of the wrong kind and expects an error
 * text.
 */
#include "com/quorvel/io/ShapeReader.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <climits>

#include "com/quorvel/engine/Engine.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"

namespace {

using quorvel::io::Point;
using quorvel::io::ShapeReader;

class ShapeReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The scale is a global setting shared with other tests, so the old value must be saved before
    // it is overwritten; TearDown puts it back.
    saved_ = quorvel::settings::EngineSettings::s.physicsScale;
    quorvel::settings::EngineSettings::s.physicsScale = 10.0;
  }
  void TearDown() override { quorvel::settings::EngineSettings::s.physicsScale = saved_; }
  double saved_ = 10.0;
};

// Pairs compare exactly and in order, so a test using this also pins the starting vertex and the
// winding, and a mismatch prints readable numbers.
std::vector<std::pair<float, float>> xy(const std::vector<b2Vec2>& v) {
  std::vector<std::pair<float, float>> out;
  for (const auto& p : v) out.emplace_back(p.x, p.y);
  return out;
}

TEST_F(ShapeReaderTest, CircleCentreIsRelativeToTheImageCentre) {
  auto c = ShapeReader::createCircle(5, 0, 0);
  EXPECT_FLOAT_EQ(c.m_radius, 0.5f);
  // Without an image size the centre lands at 5.5 pixels, half a pixel beyond the radius.
  EXPECT_FLOAT_EQ(c.m_p.x, 0.55f);
  EXPECT_FLOAT_EQ(c.m_p.y, 0.55f);
  c = ShapeReader::createCircle(5, 10, 10, 40, 40);
  // The position is the corner of the circle's bounding box, so the radius is added before
  // centring: 10 + 5 - 40 / 2 = -5 pixels, or -0.5 units.
  EXPECT_FLOAT_EQ(c.m_p.x, -0.5f);
  EXPECT_FLOAT_EQ(c.m_p.y, -0.5f);
}

TEST_F(ShapeReaderTest, PolygonsAreCentredAndWoundOneWay) {
  // Half of the 20 pixel image is subtracted, then the scale applied: (0 - 10) / 10 = -1 and (20 -
  // 10) / 10 = 1.
  const std::vector<std::pair<float, float>> want = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const char* type : {"VrkPolygon", "VrkPolyRegion"}) {
    auto forward = ShapeReader::polygonVertices(type, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 20, 20);
    ASSERT_TRUE(forward);
    EXPECT_EQ(xy(*forward), want) << type;
    // The same corners listed backwards. Reversing the list gives the forward order again,
    // starting corner included, so one expected list serves both.
    auto backward = ShapeReader::polygonVertices(type, {{0, 20}, {20, 20}, {20, 0}, {0, 0}}, 20, 20);
    ASSERT_TRUE(backward);
    EXPECT_EQ(xy(*backward), want) << type;
  }
  // A type name that is not one of the two polygon kinds gives an empty result, unlike an outline
  // that cannot be built, which gives a shape without vertices.
  EXPECT_FALSE(ShapeReader::polygonVertices("VrkCircle", {{0, 0}}));
  EXPECT_FALSE(ShapeReader::createPolygon("Other", {{0, 0}, {1, 0}, {0, 1}}));
  auto odd = ShapeReader::polygonVertices("VrkPolygon", {{0, 0}}, 5, 5);
  // 5 / 2 is cut to 2, giving (0 - 2) / 10 = -0.2; keeping the fraction would give -0.25.
  EXPECT_FLOAT_EQ((*odd)[0].x, -0.2f) << "offsets are whole pixels";
  auto shape = ShapeReader::createPolygon("VrkPolygon", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 20, 20);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->m_count, 4);
  EXPECT_FALSE(ShapeReader::createPolygon("VrkPolygon", {{0, 0}, {1, 1}})->m_count > 0);
}

TEST_F(ShapeReaderTest, ExtremeImageSizesGiveFiniteOffsets) {
  // A damaged file can carry any 32-bit size; halving it must not negate the
  // smallest integer first.
  auto smallest = ShapeReader::polygonVertices("VrkPolygon", {{0, 0}}, INT32_MIN, INT32_MIN);
  ASSERT_TRUE(smallest);
  // INT32_MIN / 2 is -1073741824, which can be negated; +2147483648 would not fit in 32 bits.
  EXPECT_FLOAT_EQ((*smallest)[0].x, 1073741824.0f / 10);
  auto largest = ShapeReader::polygonVertices("VrkPolygon", {{0, 0}}, INT32_MAX, INT32_MAX);
  ASSERT_TRUE(largest);
  // INT32_MAX / 2 is cut to 1073741823, the same whole-pixel rounding as for small odd sizes.
  EXPECT_FLOAT_EQ((*largest)[0].y, -1073741823.0f / 10);
}

TEST_F(ShapeReaderTest, OutlinesThePhysicsLibraryCannotBuildGiveAnEmptyPolygon) {
  const std::vector<std::vector<Point>> degenerate = {
      {{0, 0}, {10, 0}, {20, 0}},              // on one line
      {{0, 0}, {10, 10}, {20, 20}, {30, 30}},  // on one line, four points
      {{0, 0}, {0.01, 0}, {0, 0.01}},          // closer than the library welds
      {{5, 5}, {5, 5}, {5, 5}, {15, 5}},       // two distinct points
  };
  for (const auto& points : degenerate) {
    auto shape = ShapeReader::createPolygon("VrkPolygon", points, 20, 20);
    // Callers get a shape object even for a hopeless outline and have to look at m_count; a null
    // here would mean an unknown type name instead.
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->m_count, 0) << points.size() << " points from " << points[0].x;
  }
  // One pixel is 0.1 units, far above the welding distance, while the 0.01 pixel case above
  // shrinks to 0.001 units and collapses.
  EXPECT_EQ(ShapeReader::createPolygon("VrkPolygon", {{0, 0}, {1, 0}, {0, 1}})->m_count, 3) << "a pixel is enough";
}

using Pairs = std::vector<std::pair<float, float>>;

// The middle two vertices are the segment itself. The outer two are its neighbours along the
// outline, which Box2D uses to smooth collisions at the ends.
Pairs corners(const b2EdgeShape& e) { return xy({e.m_vertex0, e.m_vertex1, e.m_vertex2, e.m_vertex3}); }

TEST_F(ShapeReaderTest, WireframePassesOnceMoreThanItHasPointsWithBothFacesOfEachSegment) {
  auto w = ShapeReader::createWireframe({{0, 0}, {10, 0}, {0, 10}});
  // Four passes, the last repeating the first segment; each pass the face
  // to the right of the outline's direction, then the one back to back with it.
  const std::vector<Pairs> want = {
      {{0, 1}, {0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 0}, {0, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}, {0, 0}},
      {{0, 0}, {0, 1}, {1, 0}, {0, 0}}, {{1, 0}, {0, 1}, {0, 0}, {1, 0}}, {{1, 0}, {0, 0}, {0, 1}, {1, 0}},
      {{0, 1}, {0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 0}, {0, 0}, {0, 1}},
  };
  // Three points make 3 + 1 passes of two edges, so eight. In the back-to-back edge the segment's
  // ends and its two neighbours are both swapped.
  ASSERT_EQ(w.edges.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(corners(w.edges[i]), want[i]) << "edge " << i;
    // Box2D takes the neighbouring vertices into account only on one-sided edges, which is why
    // solidity from both sides needs two edges per segment.
    EXPECT_TRUE(w.edges[i].m_oneSided) << "edge " << i << " is smoothed over its corners";
  }
  EXPECT_DOUBLE_EQ(w.width, 1);
  EXPECT_DOUBLE_EQ(w.height, 1);
  // Two points still form an outline, there and back: 2 + 1 passes of two edges make six. A single
  // point or none has no segment and gives no edges.
  EXPECT_EQ(ShapeReader::createWireframe({{0, 0}, {10, 0}}).edges.size(), 6u);
  EXPECT_TRUE(ShapeReader::createWireframe({{3, 3}}).edges.empty());
  EXPECT_TRUE(ShapeReader::createWireframe({}).edges.empty());
}

// How far a body keeps its speed while it slides over the join of two
// segments of one straight stretch of outline: its lowest speed along its
// way, over its starting speed, once it has settled on the surface.
float keptSpeed(const std::vector<b2EdgeShape>& edges, b2Vec2 gravity, const b2Shape& shape, bool fixedRotation,
                b2Vec2 start, float angle, float velocity, int steps) {
  // A fresh world for each run, so no contacts or speeds carry over between the smoothed and the
  // plain edges. The ground keeps the default static body type.
  b2World world(gravity);
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  for (const b2EdgeShape& edge : edges) ground->CreateFixture(&edge, 0);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = start;
  def.angle = angle;
  def.fixedRotation = fixedRotation;
  b2Body* body = world.CreateBody(&def);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1;
  // Without friction, a loss of speed along x comes from the contacts with the edges themselves.
  fixture.friction = 0;
  body->CreateFixture(&fixture);
  body->SetLinearVelocity(b2Vec2(velocity, 0));
  // Starts beyond any speed the body reaches, so the first sample taken replaces it.
  float lowest = velocity > 0 ? 1e9f : -1e9f;
  for (int i = 0; i < steps; ++i) {
    world.Step(0.01f, 3, 3);
    const float v = body->GetLinearVelocity().x;
    // The first quarter of the steps is ignored while the body settles. Moving left, the slowest
    // speed is the largest value: of -20 and -15, max keeps -15.
    if (i >= steps / 4) lowest = velocity > 0 ? std::min(lowest, v) : std::max(lowest, v);
  }
  // Dividing by the signed starting speed makes the ratio positive for both directions: -15 / -20
  // = 0.75. A body thrown back gives a negative ratio, which also counts as caught.
  return lowest / velocity;
}

TEST_F(ShapeReaderTest, ABodySlidesOverAJoinOfAnOutlineFromEitherSideWithoutCatching) {
  // A straight top of three segments, joined at (10, 0), over a box below:
  // solid from above (outside the outline) and from below (inside it).
  const std::vector<Point> outline = {{0, 0}, {100, 0}, {200, 0}, {200, 50}, {0, 50}};
  const std::vector<b2EdgeShape> smoothed = ShapeReader::createWireframe(outline).edges;
  std::vector<b2EdgeShape> plain;
  for (size_t k = 0; k < outline.size(); ++k) {
    // The modulo joins the last point to the first, closing the outline. Points are divided by 10
    // by hand to match the scale set in SetUp.
    const Point &a = outline[k], &b = outline[(k + 1) % outline.size()];
    plain.emplace_back();
    plain.back().SetTwoSided(b2Vec2(float(a.x / 10), float(a.y / 10)), b2Vec2(float(b.x / 10), float(b.y / 10)));
  }
  b2CircleShape ball;
  ball.m_radius = 1;
  b2PolygonShape box;
  box.SetAsBox(1, 1);
  // The numbers carry the body across the join at x = 10: a ball covers 300 * 0.01 * 1 = 3 units,
  // from 8.5 to 11.5, and the box 15 * 0.01 * 20 = 3 units. y points down, so a centre at -1 rests
  // on the top and gravity of 100 presses the ball onto it; inside, both signs flip.
  struct Case {
    const char* name;
    const b2Shape& shape;
    bool fixedRotation;
    b2Vec2 gravity;
    b2Vec2 start;
    float angle;
    float velocity;
    int steps;
  } cases[] = {
      {"a ball on top, to the right", ball, false, {0, 100}, {8.5f, -1}, 0, 1, 300},
      {"a ball on top, to the left", ball, false, {0, 100}, {11.5f, -1}, 0, -1, 300},
      {"a ball inside, to the right", ball, false, {0, -100}, {8.5f, 1}, 0, 1, 300},
      {"a ball inside, to the left", ball, false, {0, -100}, {11.5f, 1}, 0, -1, 300},
      {"a tilted box on top, to the left", box, true, {0, 10}, {11.5f, -1}, -0.1f, -20, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(keptSpeed(smoothed, c.gravity, c.shape, c.fixedRotation, c.start, c.angle, c.velocity, c.steps), 0.99f);
    // The fixture shows the fault: plain edges catch the body at the join.
    EXPECT_LT(keptSpeed(plain, c.gravity, c.shape, c.fixedRotation, c.start, c.angle, c.velocity, c.steps), 0.9f);
  }
}

TEST_F(ShapeReaderTest, SizesAndDirection) {
  // The width is 5, not the 4 between the two x values. An empty list gives a large negative
  // number, so it must not be used as a size unchecked.
  EXPECT_DOUBLE_EQ(ShapeReader::getWidth({{-5, 0}, {-1, 0}}), 5);
  EXPECT_DOUBLE_EQ(ShapeReader::getWidth({}), -10000000);
  // The first three points lie on a line and pass on their own in the next check, so it is the
  // fourth that decides the direction.
  EXPECT_FALSE(ShapeReader::CheckVertexDirection({{0, 0}, {1, 0}, {2, 0}, {2, -1}}));
  EXPECT_TRUE(ShapeReader::CheckVertexDirection({{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_TRUE(ShapeReader::CheckVertexDirection({{0, 0}, {1, 0}}));
  std::vector<b2Vec2> v = {{0, 0}, {1, 0}, {2, 0}, {2, -1}};
  // False reports the order the list came in; the list itself is reversed in place, as the next
  // check shows.
  EXPECT_FALSE(ShapeReader::EnsureCorrectVertexDirection(v));
  EXPECT_EQ(xy(v), (std::vector<std::pair<float, float>>{{2, -1}, {2, 0}, {1, 0}, {0, 0}}));
}

TEST_F(ShapeReaderTest, ByNameAValueOfTheWrongKindIsATextError) {
  using runtime::Dynamic;
  const runtime::Class& reader = ShapeReader::staticClass();
  auto call = [&](const char* name, std::vector<Dynamic> args) {
    // The arguments are lent as a pointer and a count. The lambda holds its own copy of the
    // vector, which outlives the call.
    return testing_support::errorOf([&] { reader.callStatic(name, runtime::Args(args.data(), args.size())); });
  };
  // An array, so the outer kind is right, but its elements are numbers; the error has to come from
  // looking at the elements.
  const Dynamic notPoints = Dynamic::array({Dynamic(1), Dynamic(2)});
  const struct Case {
    const char* name;
    std::vector<Dynamic> args;
  } cases[] = {
      {"createPolygon", {Dynamic("VrkPolygon"), notPoints}},
      {"createPolygon", {Dynamic("VrkWireframe"), Dynamic(3)}},
      {"createPolygon", {Dynamic("VrkPolyRegion"), Dynamic()}},
      {"getWidth", {notPoints}},
      {"CheckVertexDirection", {Dynamic::array({Dynamic("a point")})}},
      {"ReverseVertices", {Dynamic("points")}},
      {"readPoints", {Dynamic()}},
      {"readPoints", {Dynamic(4)}},
      {"readPoint", {Dynamic(4)}},
  };
  for (const Case& c : cases) EXPECT_NE(call(c.name, c.args), "") << c.name << " with " << c.args[0].toString();
}

}  // namespace
