// The shape objects scripts make by name: what each holds, and that a shape
// written by name onto a fixture definition is the one a body then gets.
#include "com/quorvel/physics/B2Shapes.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/physics/B2EdgeShape.h"
#include "com/quorvel/physics/PhysicsFixture.h"
#include "com/quorvel/physics/PhysicsStartup.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"

namespace quorvel::physics::testing {
namespace shapes_by_name {

using runtime::Dynamic;

Dynamic point(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }
// Wraps the coordinate pairs, in their order, as a runtime array of kit::Point objects, the form
// the by-name constructors and the "vertices" field take below.
Dynamic points(const std::vector<std::pair<double, double>>& xy) {
  auto out = Dynamic::array();
  for (const auto& [x, y] : xy) out.asArray().items.push_back(point(x, y));
  return out;
}
// Takes the class name without its package: "B2CircleShape" becomes
// "com.quorvel.physics.B2CircleShape". The arguments go to the constructor in order.
Dynamic make(const char* cls, std::vector<Dynamic> args) {
  return Dynamic(runtime::createInstance(std::string("com.quorvel.physics.") + cls, args));
}

// Whether two library shapes hold the same geometry.
bool sameShape(const b2Shape& a, const b2Shape& b) {
  // The casts below rely on this check, since both shapes have the same type once it passes.
  // Floats are compared exactly because a copy must carry the very same values. The radius is done
  // here for every kind, so a circle has only its centre left to compare.
  if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
  switch (a.GetType()) {
    case b2Shape::e_circle: return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
    case b2Shape::e_edge: {
      const auto &x = static_cast<const b2EdgeShape&>(a), &y = static_cast<const b2EdgeShape&>(b);
      // Vertices 0 and 3 are left out: the library uses them only for one-sided edges.
      return x.m_vertex1 == y.m_vertex1 && x.m_vertex2 == y.m_vertex2 && x.m_oneSided == y.m_oneSided;
    }
    case b2Shape::e_polygon: {
      const auto &x = static_cast<const b2PolygonShape&>(a), &y = static_cast<const b2PolygonShape&>(b);
      // The loop indexes both arrays by x's count, so the counts must agree first. Order matters
      // too: the same outline starting at another vertex counts as different.
      if (x.m_count != y.m_count) return false;
      for (int32 i = 0; i < x.m_count; ++i)
        if (!(x.m_vertices[i] == y.m_vertices[i])) return false;
      return true;
    }
    case b2Shape::e_chain: {
      const auto &x = static_cast<const b2ChainShape&>(a), &y = static_cast<const b2ChainShape&>(b);
      // The previous and next vertices are what the library sets to join the ends of a loop. For
      // the loop (0, 0), (2, 0), (1, 2) they are (1, 2) and (2, 0), so a copy that lost them would
      // no longer be the same chain.
      if (x.m_count != y.m_count || !(x.m_prevVertex == y.m_prevVertex) || !(x.m_nextVertex == y.m_nextVertex))
        return false;
      for (int32 i = 0; i < x.m_count; ++i)
        if (!(x.m_vertices[i] == y.m_vertices[i])) return false;
      return true;
    }
    default: return false;
  }
}

class B2ShapesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Runs before each test body, so it comes ahead of the first class created by name.
    startup();
  }
};

struct Kind {
  const char* cls;
  std::vector<Dynamic> args;
  b2Shape::Type type;
};
// The circle's arguments are radius, x and y. The chain appears twice because its second argument
// picks between an open run of points and a closed loop, and both must survive the trip through a
// definition.
std::vector<Kind> kinds() {
  return {{"B2CircleShape", {Dynamic(1.5), Dynamic(0.25), Dynamic(-0.5)}, b2Shape::e_circle},
          {"B2PolygonShape", {points({{0, 0}, {2, 0}, {2, 1}, {0, 1}})}, b2Shape::e_polygon},
          {"B2EdgeShape", {point(0, 0), point(2, 0)}, b2Shape::e_edge},
          {"B2ChainShape", {points({{0, 0}, {1, 0}, {2, 1}})}, b2Shape::e_chain},
          {"B2ChainShape", {points({{0, 0}, {2, 0}, {1, 2}}), Dynamic(true)}, b2Shape::e_chain}};
}

TEST_F(B2ShapesTest, AShapeWrittenByNameOntoAFixtureDefinitionIsTheOneTheBodyGets) {
  for (const auto& kind : kinds()) {
    const Dynamic shape = make(kind.cls, kind.args);
    auto held = shape.as<B2Shape>();
    ASSERT_NE(held, nullptr) << kind.cls;
    const Dynamic def = make("B2FixtureDef", {});
    // The write goes through the field name, as a script's would, while the fixture below is made
    // from the same definition object seen as a B2FixtureDef.
    def.asObject()->setField("shape", shape);

    B2BodyDef bodyDef;
    bodyDef.def.type = b2_staticBody;
    ContactActor owner;
    auto body = world->createBody(bodyDef, &owner);
    world->createFixture(*body, *def.as<B2FixtureDef>());
    // The body is new and gets one fixture, so the head of the library's list is that fixture.
    const b2Fixture* fixture = body->body()->GetFixtureList();
    ASSERT_NE(fixture, nullptr) << kind.cls;
    EXPECT_EQ(fixture->GetShape()->GetType(), kind.type) << kind.cls;
    EXPECT_TRUE(sameShape(*fixture->GetShape(), held->shape())) << kind.cls;

    // Read back: a new object of the same kind with the same shape.
    const Dynamic read = def.asObject()->getField("shape");
    ASSERT_TRUE(read.isObject()) << kind.cls;
    EXPECT_EQ(read.asObject()->getClass().name(), std::string("com.quorvel.physics.") + kind.cls);
    EXPECT_NE(read.identity(), shape.identity()) << "shapes travel as values";
    EXPECT_TRUE(sameShape(read.as<B2Shape>()->shape(), held->shape())) << kind.cls;
    // Each round ends its body while the round's own actor is still alive.
    world->destroyBody(*body);
  }
}

TEST_F(B2ShapesTest, TheDefinitionKeepsItsCopyWhenTheScriptsShapeChanges) {
  const Dynamic circle = make("B2CircleShape", {Dynamic(1.0)});
  const Dynamic def = make("B2FixtureDef", {});
  def.asObject()->setField("shape", circle);
  // The circle changes after it was assigned: the definition must still read 1.0, not 3.0, so the
  // assignment has to copy the shape.
  circle.asObject()->setField("radius", Dynamic(3.0));
  EXPECT_EQ(def.asObject()->getField("shape").asObject()->getField("radius").toFloat(), 1.0);
  // Null leaves the definition without a shape, which no fixture is made of.
  def.asObject()->setField("shape", Dynamic());
  EXPECT_TRUE(def.asObject()->getField("shape").isNull());
  // Both views must agree: the field reads null by name, and the library definition's own pointer
  // is null as well.
  EXPECT_EQ(def.as<B2FixtureDef>()->def.shape, nullptr);
}

TEST_F(B2ShapesTest, EachKindReadsBackWhatItWasMadeOf) {
  // 1.5, 0.25 and -0.5 are exact in binary, so they come back equal even after passing through the
  // library's floats.
  const Dynamic circle = make("B2CircleShape", {Dynamic(1.5), Dynamic(0.25), Dynamic(-0.5)});
  EXPECT_EQ(circle.asObject()->getField("radius").toFloat(), 1.5);
  EXPECT_EQ(circle.asObject()->getField("x").toFloat(), 0.25);
  EXPECT_EQ(circle.asObject()->getField("y").toFloat(), -0.5);

  // The polygon is the hull of its points, as the library winds it.
  const Dynamic polygon = make("B2PolygonShape", {points({{0, 0}, {1, 1}, {2, 0}, {2, 2}, {0, 2}})});
  EXPECT_EQ(polygon.asObject()->getField("vertices").length(), 4u) << "(1, 1) lies inside";
  // Writing the vertices builds the polygon anew instead of adding to it: the four corners give
  // way to three.
  polygon.asObject()->setField("vertices", points({{0, 0}, {3, 0}, {0, 3}}));
  EXPECT_EQ(polygon.as<B2PolygonShape>()->polygon.m_count, 3);

  // A loop ends with its first point again.
  const Dynamic loop = make("B2ChainShape", {points({{0, 0}, {2, 0}, {1, 2}}), Dynamic(true)});
  const Dynamic vertices = loop.asObject()->getField("vertices");
  // Three points go in and four come out, the fourth being (0, 0) again.
  ASSERT_EQ(vertices.length(), 4u);
  EXPECT_EQ(vertices.at(3).as<kit::Point>()->x, 0);
  // Without the loop argument nothing is appended: two points stay two.
  EXPECT_EQ(make("B2ChainShape", {points({{0, 0}, {2, 0}})}).asObject()->getField("vertices").length(), 2u);
}

TEST_F(B2ShapesTest, AChainCopiedForABodyHasPointsOfItsOwn) {
  // The library's own copy of a chain would share its points: freeing both
  // would free them twice, which the sanitizer build reports.
  auto chain = std::make_shared<B2ChainShape>(std::vector<b2Vec2>{{0, 0}, {1, 0}, {2, 1}}, false);
  auto copy = B2Shape::copyOf(chain->chain);
  ASSERT_EQ(copy->GetType(), b2Shape::e_chain);
  const auto& copied = static_cast<const b2ChainShape&>(*copy);
  // Equal geometry alone would not show a deep copy, so the arrays' addresses must differ as well.
  EXPECT_NE(copied.m_vertices, chain->chain.m_vertices);
  EXPECT_TRUE(sameShape(copied, chain->chain));
  chain.reset();
  // Read after the source chain has been released: the third point, (2, 1), must still be there.
  EXPECT_EQ(copied.m_vertices[2].x, 2);
}

}  // namespace shapes_by_name
}  // namespace quorvel::physics::testing
