// A terrain's first shape by name (`copy`): the shape objects a terrain is
// made of by name are the ones its body gets, and `copy` reads and writes
// shape objects.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2Shapes.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"
#include "support/ActorTestEngine.h"

namespace terrain_copy_by_name {

using quorvel::models::Terrain;
using runtime::Dynamic;

Dynamic point(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }

// Works through the class registry alone, the way code that knows a terrain only by name does:
// shapes and terrain are created from class names, and copy is used through getField and setField.
class TerrainCopyByName : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The classes have to be registered before findClass and createInstance can look them up by
    // name.
    quorvel::engine::startup();
  }
  static Dynamic make(const char* cls, std::vector<Dynamic> args) {
    return Dynamic(runtime::createInstance(cls, args));
  }
  // The arguments go by position: an empty engine slot, x, y, the shapes and the group, here 4.
  // The cast gives null if the created object is not a Terrain, which the tests check first.
  std::shared_ptr<Terrain> terrainOf(const Dynamic& shapes) {
    const Dynamic args[] = {Dynamic(), Dynamic(0.0), Dynamic(0.0), shapes, Dynamic(4)};
    return std::dynamic_pointer_cast<Terrain>(runtime::findClass("com.quorvel.models.Terrain")->create(args));
  }

  quorvel::test::ActorTestEngine engine;
};

TEST_F(TerrainCopyByName, ACircleMadeByNameIsTheTerrainsBodyAndItsCopy) {
  const Dynamic circle = make("com.quorvel.physics.B2CircleShape", {Dynamic(1.5)});
  auto t = terrainOf(Dynamic::array({circle}));
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->core.body);
  EXPECT_TRUE(t->isCircle);
  // A radius of 1.5 m is a diameter of 3 m, and at 10 pixels to the metre that is 30 pixels. The
  // fixture below keeps the radius in metres.
  EXPECT_EQ(t->regionWidth, 30);
  const b2Fixture* f = t->core.body->body()->GetFixtureList();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
  EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 1.5f);

  const Dynamic copy = t->getField("copy");
  ASSERT_TRUE(copy.isObject());
  // Reading copy gives an object of the named shape class, not a bare physics shape, so its fields
  // can be read by name too.
  EXPECT_EQ(copy.asObject()->getClass().name(), "com.quorvel.physics.B2CircleShape");
  EXPECT_EQ(copy.asObject()->getField("radius").toFloat(), 1.5);
}

TEST_F(TerrainCopyByName, CopyTakesAShapeObjectOrNull) {
  auto t = terrainOf(Dynamic::array(
      {make("com.quorvel.physics.B2PolygonShape", {Dynamic::array({point(0, 0), point(2, 0), point(2, 1)})})}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getField("copy").asObject()->getClass().name(), "com.quorvel.physics.B2PolygonShape");
  EXPECT_EQ(t->getField("copy").asObject()->getField("vertices").length(), 3u);

  const Dynamic edge = make("com.quorvel.physics.B2EdgeShape", {point(0, 0), point(4, 0)});
  t->setField("copy", edge);
  ASSERT_TRUE(t->copy);
  EXPECT_EQ(t->copy->GetType(), b2Shape::e_edge);
  // The end point arrives as given, (4, 0) in metres, with no pixel conversion on the way.
  EXPECT_FLOAT_EQ(static_cast<const b2EdgeShape&>(*t->copy).m_vertex2.x, 4);
  // Null is a valid value: it empties the field, and reading it back gives null and not an empty
  // shape object.
  t->setField("copy", Dynamic());
  EXPECT_FALSE(t->copy);
  EXPECT_TRUE(t->getField("copy").isNull());
}

}  // namespace terrain_copy_by_name
