// Terrain regions: their size from their shapes, their fixtures and groups,
// resizing and placement; and the tile layer's grid terrain actor.
#include "com/quorvel/models/Terrain.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include <memory>
#include <utility>
#include <vector>

#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Class.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::Actor;
using quorvel::models::ShapeList;
using quorvel::models::ShapePtr;
using quorvel::models::Terrain;
using quorvel::models::TerrainPtr;

// A box of w by h pixels centred on (cx, cy) pixels of the body, in metres.
ShapePtr box(double w, double h, double cx = 0, double cy = 0) {
  // SetAsBox takes half the width and height, hence the division. At 10 pixels to the metre, a 64
  // by 32 box passes 3.2 and 1.6.
  auto shape = std::make_shared<b2PolygonShape>();
  shape->SetAsBox(float(EngineSettings::toPhysicalUnits(w / 2)), float(EngineSettings::toPhysicalUnits(h / 2)),
                  b2Vec2(float(EngineSettings::toPhysicalUnits(cx)), float(EngineSettings::toPhysicalUnits(cy))), 0);
  return shape;
}

// Unlike box, this takes metres and not pixels: circle(1.5) is 30 pixels across.
ShapePtr circle(double radiusMetres) {
  auto shape = std::make_shared<b2CircleShape>();
  shape->m_radius = float(radiusMetres);
  return shape;
}

// A copy of what a test needs from one fixture, so it stays readable after a resize has replaced
// the fixtures themselves.
struct FixtureSeen {
  b2Shape::Type type;
  bool sensor;
  int32_t group;
  b2AABB box;  // the shape's own extent at the body's transform, in metres
};

// Terrains are made straight on a test engine and then judged by the fixtures that their physics
// bodies really hold, not only by the sizes the terrain reports.
class TerrainTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override { GameDataTest::SetUp(); }

  // Outside a world step the body changes reach the physics library at once.
  TerrainPtr make(const ShapeList& shapes, double x = 0, double y = 0, int32_t group = 4) {
    return Terrain::create(&engine, x, y, shapes, group);
  }

  // Lists the body's fixtures in the order they were made, with extents in world metres. The tests
  // index the result, so seen[0] is the first fixture created.
  static std::vector<FixtureSeen> fixtures(const Terrain& t) {
    std::vector<FixtureSeen> out;
    const b2Body* b = t.core.body->body();
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB aabb;
      f->GetShape()->ComputeAABB(&aabb, b->GetTransform(), 0);
      if (f->GetShape()->GetType() == b2Shape::e_polygon) {
        // The library pads a polygon's box by its skin.
        const float skin = f->GetShape()->m_radius;
        // Taking the skin off all four sides leaves the true outline. Otherwise a box would
        // measure two skins too wide and miss the 1e-3 pixel tolerances below.
        aabb.lowerBound += b2Vec2(skin, skin);
        aabb.upperBound -= b2Vec2(skin, skin);
      }
      // The group comes from the record attached to the fixture. A fixture without one gets
      // -99999, a group that no test expects, so a missing record shows up as a wrong group.
      const auto* record = quorvel::physics::B2Body::of(f);
      out.push_back({f->GetShape()->GetType(), f->IsSensor(), record ? record->groupID : -99999, aabb});
    }
    // The library lists the newest first.
    std::reverse(out.begin(), out.end());
    return out;
  }
  static b2Vec2 centrePixels(const Terrain& t) {
    const b2Vec2 p = t.core.body->body()->GetPosition();
    return {float(EngineSettings::toPixelUnits(p.x)), float(EngineSettings::toPixelUnits(p.y))};
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

TEST_F(TerrainTest, ABoxTerrainHasTheBoxSizeAndTheBoxTwiceInBothGroups) {
  auto t = make({box(64, 32)}, 0, 0, 4);
  EXPECT_EQ(t->regionWidth, 64);
  EXPECT_EQ(t->regionHeight, 32);
  EXPECT_EQ(t->getWidth(), 64);
  EXPECT_EQ(t->getHeight(), 32);
  EXPECT_FALSE(t->isCircle);
  EXPECT_TRUE(t->core.isTerrainRegion);
  EXPECT_FALSE(t->core.isRegion);
  EXPECT_TRUE(t->core.alwaysSimulate);
  EXPECT_EQ(t->core.body->body()->GetType(), b2_staticBody);
  auto seen = fixtures(*t);
  ASSERT_EQ(seen.size(), 2u);
  // The first fixture belongs to the fixed group -1000 and the second to the group passed in. Both
  // are solid, as the loop below checks.
  EXPECT_EQ(seen[0].group, -1000);
  EXPECT_EQ(seen[1].group, 4);
  for (const auto& f : seen) {
    EXPECT_FALSE(f.sensor);
    EXPECT_EQ(f.type, b2Shape::e_polygon);
  }
}

TEST_F(TerrainTest, SeveralShapesGiveTheirJointExtentAndOneSolidFixtureEach) {
  // Two boxes side by side: 40 + 24 pixels wide, the taller 30 high.
  auto t = make({box(40, 20, -12, 0), box(24, 30, 20, 5)}, 0, 0, 6);
  EXPECT_EQ(t->regionWidth, 64);
  EXPECT_EQ(t->regionHeight, 30);
  EXPECT_EQ(t->originalWidth, 64);
  EXPECT_EQ(t->originalHeight, 30);
  auto seen = fixtures(*t);
  // One fixture in group -1000, then one for each of the two shapes in the terrain's own group.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].group, -1000);
  EXPECT_EQ(seen[1].group, 6);
  EXPECT_EQ(seen[2].group, 6);
}

TEST_F(TerrainTest, ACircleOfOneAndAHalfMetresIsThirtyPixelsWithOneFixture) {
  auto t = make({circle(1.5)});
  EXPECT_TRUE(t->isCircle);
  EXPECT_DOUBLE_EQ(t->regionWidth, 30);
  EXPECT_DOUBLE_EQ(t->regionHeight, 30);
  auto seen = fixtures(*t);
  // A circle gets no second fixture in the terrain's own group when it is made; its only one is in
  // group -1000.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, b2Shape::e_circle);
  EXPECT_EQ(seen[0].group, -1000);
}

TEST_F(TerrainTest, TheBodyRestsAndIgnoresGravity) {
  auto t = make({box(64, 32)});
  EXPECT_TRUE(t->core.body->isIgnoringGravity());
  EXPECT_TRUE(t->core.body->body()->IsSleepingAllowed());
}

TEST_F(TerrainTest, SetLocationPutsTheCentreInTheMiddleOfTheRectangle) {
  auto t = make({box(64, 32)});
  t->setLocation(100, 200);
  const b2Vec2 c = centrePixels(*t);
  // The location is the rectangle's top-left corner and the body sits at its centre: 100 + 64 / 2
  // = 132 and 200 + 32 / 2 = 216.
  EXPECT_NEAR(c.x, 132, 1e-3);
  EXPECT_NEAR(c.y, 216, 1e-3);
}

TEST_F(TerrainTest, ResetSizeAfterADiameterGivesBackOneBoxOfTheOriginalSize) {
  auto t = make({box(64, 32)});
  t->setRegionDiameter(50);
  EXPECT_DOUBLE_EQ(t->regionWidth, 50);
  EXPECT_DOUBLE_EQ(t->regionHeight, 50);
  t->resetSize();
  EXPECT_NEAR(t->regionWidth, 64, 1e-9);
  EXPECT_NEAR(t->regionHeight, 32, 1e-9);
  auto seen = fixtures(*t);
  // The reset builds a single box and does not bring back the pair of fixtures that a new box
  // terrain has.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, b2Shape::e_polygon);
  const b2AABB& b = seen[0].box;
  EXPECT_NEAR(EngineSettings::toPixelUnits(b.upperBound.x - b.lowerBound.x), 64, 1e-3);
  EXPECT_NEAR(EngineSettings::toPixelUnits(b.upperBound.y - b.lowerBound.y), 32, 1e-3);
  // The original size survives both the diameter and the reset, so a later reset can still find
  // it.
  EXPECT_EQ(t->originalWidth, 64);
  EXPECT_EQ(t->originalHeight, 32);
}

// A resized terrain is still ground: solid, in its own group, its top-left
// corner where it was, for a box and for a circle, growing and shrinking.
TEST_F(TerrainTest, AResizedTerrainStaysSolidInItsGroupAndKeepsItsTopLeft) {
  struct Case {
    ShapePtr shape;
    double w, h;
  };
  // The box starts at 64 by 32 and the circle at 30 across, so each shape is made smaller once and
  // larger once.
  const std::vector<Case> cases = {
      {box(64, 32), 32, 16}, {box(64, 32), 100, 80}, {circle(1.5), 50, 50}, {circle(1.5), 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " by " << c.h);
    auto t = make({c.shape}, 0, 0, 5);
    t->setLocation(100, 200);
    // The corner is taken from the body before the resize. For the circle, the centre is at (115,
    // 215) and the corner at (100, 200); growing to 50 must move the centre to (125, 225) to keep
    // that corner.
    const double left = centrePixels(*t).x - t->regionWidth / 2, top = centrePixels(*t).y - t->regionHeight / 2;
    t->setRegionSize(c.w, c.h);
    auto seen = fixtures(*t);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].sensor);
    // A new circle has its one fixture in group -1000, but after a resize the one fixture is in
    // the terrain's own group, for boxes and circles alike.
    EXPECT_EQ(seen[0].group, 5);
    EXPECT_NEAR(EngineSettings::toPixelUnits(seen[0].box.lowerBound.x), left, 1e-3);
    EXPECT_NEAR(EngineSettings::toPixelUnits(seen[0].box.lowerBound.y), top, 1e-3);
    EXPECT_NEAR(EngineSettings::toPixelUnits(seen[0].box.upperBound.x - seen[0].box.lowerBound.x), c.w, 1e-3);
  }
}

TEST_F(TerrainTest, ASizeWithoutAreaLeavesTheTerrainAsItWas) {
  // NaN needs its own case: it compares false with everything, so a plain test for "zero or less"
  // would let it through.
  for (double side : {0.0, -5.0, std::nan("")}) {
    SCOPED_TRACE(side);
    auto t = make({box(64, 32)});
    t->setLocation(100, 200);
    t->setRegionSize(side, side);
    // Two fixtures mean that the body was not touched, since a resize that went through would have
    // left one.
    EXPECT_EQ(fixtures(*t).size(), 2u);
    EXPECT_EQ(t->regionWidth, 64);
    EXPECT_NEAR(centrePixels(*t).x, 132, 1e-3);
    EXPECT_NEAR(centrePixels(*t).y, 216, 1e-3);
  }
}

TEST_F(TerrainTest, FollowCentresTheTerrainOnTheOtherActorsBox) {
  auto t = make({box(64, 32)});
  auto other = std::make_shared<Actor>();
  // The other actor's position is the top-left corner of its box, so the centre to follow is 40 +
  // 20 / 2 = 50 and 60 + 10 / 2 = 65.
  other->core.realX = 40;
  other->core.realY = 60;
  other->cacheWidth = 20;
  other->cacheHeight = 10;
  t->follow(other);
  EXPECT_NEAR(centrePixels(*t).x, 50, 1e-3);
  EXPECT_NEAR(centrePixels(*t).y, 65, 1e-3);
}

TEST_F(TerrainTest, ATerrainIsMadeByNameWithItsShapesGroupAndFillColour) {
  quorvel::engine::startup();
  const auto* cls = runtime::findClass("com.quorvel.models.Terrain");
  ASSERT_NE(cls, nullptr);
  // Here the shape comes wrapped in a fixture definition, which the shapes argument also accepts;
  // the region still takes its size from the box inside.
  auto def = std::make_shared<quorvel::physics::B2FixtureDef>();
  def->setShape(box(64, 32));
  const runtime::Dynamic args[] = {runtime::Dynamic(),     runtime::Dynamic(10.0),
                                   runtime::Dynamic(20.0), runtime::Dynamic::array({runtime::Dynamic(def)}),
                                   runtime::Dynamic(4),    runtime::Dynamic(0xff8000)};
  auto made = std::dynamic_pointer_cast<Terrain>(cls->create(args));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getFillColor(), 0xff8000);
  EXPECT_EQ(made->regionWidth, 64);
  // The position given at creation is the centre of the body, unlike setLocation, which would have
  // put the centre at (42, 36) for the same numbers.
  EXPECT_NEAR(centrePixels(*made).x, 10, 1e-3);
  EXPECT_NEAR(centrePixels(*made).y, 20, 1e-3);
  ASSERT_EQ(fixtures(*made).size(), 2u);
  EXPECT_EQ(fixtures(*made)[1].group, 4);
  // An empty argument array makes the empty instance.
  auto empty = std::dynamic_pointer_cast<Terrain>(cls->create({}));
  ASSERT_NE(empty, nullptr);
  // The empty instance has no physics body, so code that gets one must check core.body before
  // using it.
  EXPECT_EQ(empty->core.body, nullptr);
}

// The tile layer's collision grid as an invisible actor of the Terrain group.
class TileLayerGridTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Set before the engine is made, so that the engine is built with physics switched off.
    EngineSettings::s.NO_PHYSICS = true;
    engine = std::make_unique<quorvel::test::ActorTestEngine>(false);
    terrainGroup = std::make_shared<quorvel::models::actor::Group>(1, "Terrain");
    // The group has to be in the engine's table under 1 before mountGrid runs, because the tests
    // find the new actor in this group's list.
    engine->groups[1] = terrainGroup;
  }
  void TearDown() override {
    // The engine goes first, while the game data set up by the base class is still in place.
    engine.reset();
    GameDataTest::TearDown();
  }
  std::unique_ptr<quorvel::test::ActorTestEngine> engine;
  std::shared_ptr<quorvel::models::actor::Group> terrainGroup;
};

TEST_F(TileLayerGridTest, MountGridMakesTheHiddenTerrainActorInGroupOne) {
  quorvel::models::scene::TileLayer layer(0, 16, 16, 10, 5);
  // The grid is measured in pixels and matches the layer: 10 columns of 16 make 160 and 5 rows of
  // 16 make 80. The actor's cached size below comes out the same.
  layer.grid = std::make_shared<quorvel::physics::collision::Grid>(160, 80, 16, 16);
  layer.mountGrid();
  ASSERT_EQ(terrainGroup->list.asArray().items.size(), 1u);
  auto actor = terrainGroup->list.asArray().items[0].as<Actor>();
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->ID, 100000000);
  EXPECT_EQ(actor->groupID, 1);
  EXPECT_EQ(actor->core.typeID, -1);
  EXPECT_EQ(actor->name, "Terrain");
  EXPECT_FALSE(actor->visible);
  EXPECT_TRUE(actor->core.ignoreGravity);
  // The actor's mask is the layer's own grid object and not a copy, so later changes to the grid's
  // cells also apply to the actor.
  EXPECT_EQ(actor->masks._mask, layer.grid);
  EXPECT_TRUE(actor->flags.isTerrain);
  EXPECT_EQ(actor->cacheWidth, 160);
  EXPECT_EQ(actor->cacheHeight, 80);
  // The grid covers the scene from its origin.
  EXPECT_EQ(actor->x, 0);
  EXPECT_EQ(actor->y, 0);
  EXPECT_EQ(actor->identity.layer, nullptr);
}

TEST_F(TileLayerGridTest, MountGridWithoutAGridMakesNothing) {
  quorvel::models::scene::TileLayer layer(0, 16, 16, 10, 5);
  // A layer without a grid is accepted and adds no actor to the group.
  layer.mountGrid();
  EXPECT_TRUE(terrainGroup->list.asArray().items.empty());
}

}  // namespace
