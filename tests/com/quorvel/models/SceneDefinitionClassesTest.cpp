// The definition classes made by name with their constructor arguments,
// and their shapes read back by name in the form they were given.
#include <gtest/gtest.h>

#include <box2d/b2_shape.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/ModelsStartup.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"

namespace {

using runtime::Dynamic;

// Startup runs on every call, before the name is looked up, so a test works alone or in any order.
// It must therefore tolerate being repeated.
Dynamic make(const char* name, std::vector<Dynamic> args) {
  quorvel::models::startup();
  return Dynamic(runtime::createInstance(name, args));
}

Dynamic point(double x, double y) { return Dynamic(std::make_shared<kit::Point>(x, y)); }

TEST(SceneDefinitionClasses, RegionsAndTerrainTakeTheirShapesAndOptionalArguments) {
  // A map with a radius is read as a circle, an array of points as a polygon.
  auto circle = Dynamic::stringMap();
  circle.set("radius", 1.5);
  const Dynamic square = Dynamic::array({point(0, 0), point(1, 0), point(1, 1), point(0, 1)});
  auto region = make("com.quorvel.models.scene.RegionDef", {Dynamic::array({circle, square}), 4, "Zone", 10.0, 20.0})
                    .as<quorvel::models::scene::RegionDef>();
  ASSERT_TRUE(region);
  ASSERT_EQ(region->shapes.size(), 2u);
  // The single shape is the first of the list, the same object and not a second copy.
  EXPECT_EQ(region->shape, region->shapes[0]);
  EXPECT_FLOAT_EQ(region->shape->m_radius, 1.5f);
  // The arguments stop after the position, so the shape ID takes its default of 0.
  EXPECT_EQ(region->shapeID, 0);
  EXPECT_FALSE(region->simpleBounds);
  // Shapes given by name are already in physics units: 1.5 goes in and comes back unscaled.
  EXPECT_DOUBLE_EQ(region->getField("shape").get("radius").toFloat(), 1.5);
  EXPECT_EQ(region->getField("shapes").at(1).length(), 4u);

  // An empty list of shapes is accepted and leaves the single shape null, unlike the outline
  // below, which makes the construction fail.
  auto terrain = make("com.quorvel.models.scene.TerrainDef", {Dynamic::array(), 2, "Rock", 1.0, 2.0})
                     .as<quorvel::models::scene::TerrainDef>();
  ASSERT_TRUE(terrain);
  EXPECT_FALSE(terrain->shape);
  EXPECT_EQ(terrain->groupID, 0);
  EXPECT_EQ(terrain->fillColor, 0);
  // An outline the physics library would refuse is no shape.
  const Dynamic line = Dynamic::array({Dynamic::array({point(0, 0), point(1, 0), point(2, 0)})});
  // The three points all lie on y = 0 and enclose no area. The refusal surfaces as a cast error
  // thrown from the constructor, not as a region without shapes.
  EXPECT_EQ(testing_support::errorOf([&] {
              make("com.quorvel.models.scene.RegionDef", {line, 1, "Bad", 0, 0});
            }),
            "Invalid Cast");
}

class SceneDefinitionClassesData : public testing_support::GameDataTest {};

TEST_F(SceneDefinitionClassesData, AnActorInstanceFindsItsTypeAmongTheResources) {
  // The type is the ninth argument and the only one that varies, so the three outcomes below
  // depend on the resource ID alone.
  auto placed = [](int32_t type) {
    return make("com.quorvel.models.scene.ActorInstance", {1, 2, 3, 1.0, 1.0, 0, 0, 5, type, Dynamic(), false});
  };
  auto found = placed(17).as<quorvel::models::scene::ActorInstance>();
  ASSERT_TRUE(found && found->actorType);
  // An ID with no resource gives a null type and no error; an ID of the wrong kind of resource
  // throws.
  EXPECT_TRUE(placed(999).as<quorvel::models::scene::ActorInstance>()->getField("actorType").isNull());
  // Resource 12 is a sprite.
  EXPECT_EQ(testing_support::errorOf([&] { placed(12); }), "Invalid Cast");
  auto deferred = make("com.quorvel.models.scene.DeferredActor", {Dynamic(found->actorType), 1.5, 2.5, 3});
  EXPECT_DOUBLE_EQ(deferred.get("x").toFloat(), 1.5);
  EXPECT_EQ(deferred.get("layer").toInt(), 3);
  // The deferred actor holds the very type object it was given, not a copy.
  EXPECT_EQ(deferred.get("type").as<quorvel::models::actor::ActorType>(), found->actorType);
}

}  // namespace
