// The engine's regions, terrain regions and joints: how each registry
// numbers its objects, where box regions sit in both physics modes, the
// bodies and anchors of the joint creators, and the joints scene loading
// builds from a scene's stored definitions.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineWorldFixture.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2JointDefs.h"
#include "kit/geom/Point.h"
#include "runtime/Error.h"

namespace {

using engine_testing::EngineWorldTest;
using quorvel::settings::EngineSettings;
using quorvel::models::Region;
using quorvel::models::Terrain;
using quorvel::physics::B2Body;
using quorvel::physics::B2Joint;
using runtime::Dynamic;

// Helpers for tests that look past the engine's registries into the Box2D world itself. Ten pixels
// make one physics unit throughout, so a box 40 pixels wide has a half-extent of 2 units; most
// expected numbers below rest on that.
class EngineRegions : public EngineWorldTest {
 protected:
  // A free body at (x, y) physics units whose one box fixture lies off its
  // origin, so its centre of mass is not (0, 0).
  std::shared_ptr<B2Body> offCentreBody(float x, float y, b2Vec2 centre) {
    quorvel::physics::B2BodyDef def;
    def.def.type = b2_dynamicBody;
    def.def.position.Set(x, y);
    auto body = engine->physics.world->createBody(def, nullptr);
    auto shape = std::make_shared<b2PolygonShape>();
    shape->SetAsBox(1, 1, centre, 0);
    quorvel::physics::B2FixtureDef fixture;
    fixture.setShape(shape);
    // Box2D leaves fixtures of zero density out of a body's mass data, so without this the centre
    // of mass would stay at the origin and the helper would lose its point.
    fixture.def.density = 1;
    engine->physics.world->createFixture(*body, fixture);
    return body;
  }
  // Walks Box2D's own list and not the engine's registry, so it also counts a joint that the
  // registry has lost track of.
  static int libraryJoints(b2World& world) {
    int n = 0;
    for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) ++n;
    return n;
  }
  // A scene holding only these joint definitions, as the engine's scene.
  void sceneWithJoints(std::vector<std::shared_ptr<quorvel::physics::B2JointDef>> defs) {
    // The scene replaces the engine's current one, and loadJoints reads its table. The table is
    // keyed by ID, so of two definitions with the same ID only the later would remain.
    auto scene = std::make_shared<quorvel::models::Scene>(7, "joints");
    scene->joints = std::make_shared<quorvel::models::Scene::JointTable>();
    for (auto& def : defs) scene->joints->insert_or_assign(def->ID, def);
    engine->scenes.scene = scene;
  }
};

TEST_F(EngineRegions, EachRegistryNumbersFromOneAboveItsLargestID) {
  // Regions and terrain regions the same way; the three registries count apart.
  struct Registry {
    // Wraps one registry's calls so that the same sequence can run on regions and terrain regions.
    // An ID of -1 passed to add asks for the next one.
    std::string name;
    std::function<int32_t(int32_t)> add;  // registers an object with that ID, returns the ID it got
    std::function<void(int32_t)> remove;
    std::function<int32_t()> next;
  };
  auto box = [] {
    auto shape = std::make_shared<b2PolygonShape>();
    shape->SetAsBox(1, 1);
    return shape;
  };
  std::vector<Registry> registries = {
      {"regions",
       [&](int32_t id) {
         auto r = Region::create(quorvel::models::ActorEngine::current(), 0, 0, {box()}, nullptr);
         // The ID is set before registering because addRegion reads it, and may change it; hence
         // the ID is read back afterwards.
         r->ID = id;
         engine->physics.addRegion(r);
         return r->ID;
       },
       [&](int32_t id) { engine->physics.removeRegion(id); }, [&] { return engine->physics.nextRegionID(); }},
      {"terrain regions",
       [&](int32_t id) {
         auto t = Terrain::create(quorvel::models::ActorEngine::current(), 0, 0, {box()}, 1);
         t->ID = id;
         engine->physics.addTerrainRegion(t);
         return t->ID;
       },
       [&](int32_t id) { engine->physics.removeTerrainRegion(id); },
       [&] { return engine->physics.nextTerrainRegionID(); }},
  };
  for (auto& r : registries) {
    SCOPED_TRACE(r.name);
    // An empty registry starts at 0, so the first object added with -1 gets 0.
    EXPECT_EQ(r.next(), 0);
    EXPECT_EQ(r.add(-1), 0);
    EXPECT_EQ(r.add(1), 1) << "a set ID is kept";
    EXPECT_EQ(r.add(5), 5);
    // The next ID comes from the largest one in use, 5, and the gap from 2 to 4 is not filled.
    EXPECT_EQ(r.next(), 6);
    EXPECT_EQ(r.add(-1), 6);
    r.remove(6);
    EXPECT_EQ(r.next(), 6) << "the largest is reused once removed";
    r.remove(1);
    EXPECT_EQ(r.next(), 6) << "a freed ID below the largest is not";
    r.remove(42);  // not registered: nothing
    EXPECT_EQ(r.next(), 6);
  }
  // Two registries have been filled by now, and the joints still start at 0.
  EXPECT_EQ(engine->physics.nextJointID(), 0);
}

TEST_F(EngineRegions, ARepeatedIDGivesTheNewcomerAFreshOneAndKeepsTheFirst) {
  auto first = engine->physics.createBoxRegion(0, 0, 10, 10);
  ASSERT_EQ(first->ID, 0);
  auto shape = std::make_shared<b2PolygonShape>();
  shape->SetAsBox(1, 1);
  auto second = Region::create(quorvel::models::ActorEngine::current(), 50, 0, {shape}, nullptr);
  // Claims the ID that the first region already holds. The newcomer moves to 1, and the clash is
  // reported in the trace.
  second->ID = 0;
  engine->physics.addRegion(second);
  EXPECT_EQ(second->ID, 1);
  EXPECT_EQ(engine->physics.getRegion(0), first);
  EXPECT_EQ(engine->physics.getRegion(1), second);
  EXPECT_TRUE(traces.contains("region ID 0 is already in use"));

  // Registering the same region again keeps its ID and its one entry.
  engine->physics.addRegion(first);
  EXPECT_EQ(first->ID, 0);

  auto bodyA = actor(1, 3, 0, 0)->core.body;
  auto bodyB = actor(2, 3, 100, 0)->core.body;
  auto j1 = engine->physics.createStickJoint(bodyA, bodyB, 4);
  // Joints follow the same rule: 4 is taken, so the second gets 5.
  auto j2 = engine->physics.createStickJoint(bodyA, bodyB, 4);
  EXPECT_EQ(j1->ID, 4);
  EXPECT_EQ(j2->ID, 5);
  EXPECT_EQ(engine->physics.getJoint(4), j1);
  EXPECT_EQ(engine->physics.getJoint(5), j2);
  // Had the second joint overwritten the first one's entry, the first would live on in Box2D with
  // no ID to reach it by.
  EXPECT_EQ(libraryJoints(engine->physics.world->world()), 2) << "both joints stay reachable";

  // addJoint always renumbers.
  engine->physics.addJoint(j1);
  // With 4 and 5 in use the new ID is 6. Renumbering adds an entry under 6 and leaves the one
  // under 4 in place.
  EXPECT_EQ(j1->ID, 6);
  // Removes the Box2D joint and the entry under its current ID, 6, which leaves only the second
  // joint in the world.
  engine->physics.destroyJoint(j1);
  EXPECT_EQ(engine->physics.getJoint(6), nullptr);
  EXPECT_EQ(engine->physics.getJoint(4), j1) << "its old entry was never its ID's any more";
  EXPECT_EQ(libraryJoints(engine->physics.world->world()), 1);
  engine->physics.destroyJoint(j1);  // twice: nothing more
  engine->physics.destroyJoint(nullptr);
  EXPECT_EQ(libraryJoints(engine->physics.world->world()), 1);
}

TEST_F(EngineRegions, ABoxRegionHasItsTopLeftCornerAtTheGivenPointInBothModes) {
  // With physics: a box of half-extents 2 by 1.5 units, moved by half its size.
  auto region = engine->physics.createBoxRegion(10, 20, 40, 30);
  ASSERT_TRUE(region->core.body && region->core.body->body());
  b2Fixture* fixture = region->core.body->body()->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  // The cast holds only because a box region's fixture carries a polygon shape.
  auto* shape = static_cast<b2PolygonShape*>(fixture->GetShape());
  b2Vec2 corner(0, 0);
  // The box is centred on the body's origin, so the largest vertex coordinate on each axis is the
  // half-extent. A shape shifted inside the body would give larger values here.
  for (int32 i = 0; i < shape->m_count; ++i) corner = b2Max(corner, shape->m_vertices[i]);
  EXPECT_FLOAT_EQ(corner.x, 2.0f);
  EXPECT_FLOAT_EQ(corner.y, 1.5f);
  EXPECT_DOUBLE_EQ(region->regionWidth, 40);
  EXPECT_DOUBLE_EQ(region->regionHeight, 30);
  // A body sits at the centre of its box: 10 pixels are 1 unit, plus half the width, 2, gives 3;
  // 20 pixels are 2 units, plus 1.5, gives 3.5.
  EXPECT_FLOAT_EQ(region->core.body->body()->GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(region->core.body->body()->GetPosition().y, 3.5f);

  // Without physics: the bounds rectangle, at (10, 20) unshifted.
  EngineSettings::s.NO_PHYSICS = true;
  auto plain = engine->physics.createBoxRegion(10, 20, 40, 30);
  ASSERT_TRUE(plain->simpleBounds);
  // The rectangle is relative to the region, so its x is 0 and the place is kept in the region's
  // own position.
  EXPECT_DOUBLE_EQ(plain->simpleBounds->x, 0);
  EXPECT_DOUBLE_EQ(plain->simpleBounds->width, 40);
  EXPECT_DOUBLE_EQ(plain->simpleBounds->height, 30);
  EXPECT_EQ(plain->core.body, nullptr);
  EXPECT_DOUBLE_EQ(plain->getX(), 10);
  EXPECT_DOUBLE_EQ(plain->getY(), 20);
  EXPECT_EQ(engine->physics.getRegion(plain->ID), plain);
}

TEST_F(EngineRegions, ANoPhysicsRegionJoinsTheRegionsGroup) {
  // Checked first because the group is dereferenced below.
  ASSERT_TRUE(engine->actors.getGroup(-2));
  EngineSettings::s.NO_PHYSICS = true;
  auto region = engine->physics.createBoxRegion(10, 20, 40, 30);
  const auto& members = engine->actors.getGroup(-2)->list.asArray().items;
  ASSERT_FALSE(members.empty());
  // A new member is added at the end, so the last entry has to be the region just made.
  EXPECT_EQ(members.back(), Dynamic(region));
}

TEST_F(EngineRegions, LoadedRegionsAndTerrainRegionsKeepTheirIDsAndSitByTheirCorner) {
  auto shape = std::make_shared<b2PolygonShape>();
  // Both definitions share this shape. One is placed in pixels at (10, 20) and the other in units
  // at (1, 2), so both bodies must end up at (3, 3.5).
  shape->SetAsBox(2, 1.5f);  // 40 by 30 pixels
  auto scene = std::make_shared<quorvel::models::Scene>(7, "regions");
  scene->regions = std::make_shared<quorvel::models::Scene::RegionTable>();
  scene->regions->insert_or_assign(
      4, std::make_shared<quorvel::models::scene::RegionDef>(quorvel::models::ShapeList{shape}, 4, "Goal", 10, 20));
  scene->terrainRegions = std::make_shared<quorvel::models::Scene::TerrainTable>();
  // A terrain region's place is stored in physics units.
  scene->terrainRegions->insert_or_assign(-1, std::make_shared<quorvel::models::scene::TerrainDef>(
                                                  quorvel::models::ShapeList{shape}, -1, "Floor", 1, 2, 3));
  engine->scenes.scene = scene;
  engine->physics.loadRegions();
  engine->physics.loadTerrainRegions();

  auto region = engine->physics.getRegion(4);
  ASSERT_TRUE(region && region->core.body && region->core.body->body());
  EXPECT_EQ(region->name, "Goal");
  EXPECT_FLOAT_EQ(region->core.body->body()->GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(region->core.body->body()->GetPosition().y, 3.5f);
  // The terrain table is empty when the definition with -1 is loaded, so that region becomes 0;
  // the region with ID 4 kept its own.
  auto terrain = engine->physics.getTerrainRegion(0);
  ASSERT_TRUE(terrain && terrain->core.body && terrain->core.body->body()) << "an ID of -1 takes the next one";
  EXPECT_EQ(terrain->name, "Floor");
  EXPECT_EQ(terrain->groupID, 3);
  EXPECT_FLOAT_EQ(terrain->core.body->body()->GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(terrain->core.body->body()->GetPosition().y, 3.5f);

  // Each load starts its table anew.
  scene->regions->clear();
  // Loading from an emptied table must leave no region behind from the load before.
  engine->physics.loadRegions();
  EXPECT_EQ(engine->physics.getRegion(4), nullptr);
}

TEST_F(EngineRegions, TerrainRegionsTakeGroupOneUnlessTold) {
  auto terrain = engine->physics.createBoxTerrainRegion(10, 20, 40, 30);
  EXPECT_EQ(terrain->groupID, 1);
  // The last argument is the group, given here as 4 in place of the default.
  EXPECT_EQ(engine->physics.createCircularTerrainRegion(0, 0, 5, 4)->groupID, 4);
  EXPECT_EQ(engine->physics.getTerrainRegion(terrain->ID), terrain);
  EXPECT_EQ(engine->physics.getTerrainRegions().asIntMap().items.size(), 2u);
  engine->physics.removeTerrainRegion(terrain->ID);
  EXPECT_EQ(engine->physics.getTerrainRegion(terrain->ID), nullptr);
  // The test's own pointer keeps the object alive after removal, so the destroyed flag can still
  // be read.
  EXPECT_TRUE(terrain->core.destroyed);
}

TEST_F(EngineRegions, IsInRegionAsksOnlyARegisteredRegion) {
  auto a = actor(1, 3, 0, 0);
  auto region = engine->physics.createBoxRegion(0, 0, 40, 40);
  // Puts the actor into the region by hand, so no world step or contact is needed.
  region->addActor(a);
  EXPECT_TRUE(engine->physics.isInRegion(a, region));
  EXPECT_FALSE(traces.contains("Region does not exist."));
  engine->physics.removeRegion(region->ID);
  EXPECT_TRUE(region->core.destroyed);
  // The actor was never taken out of the region; the answer is false because the registry no
  // longer knows the region.
  EXPECT_FALSE(engine->physics.isInRegion(a, region));
  EXPECT_TRUE(traces.contains("Region does not exist."));
  // Without this the message from the removed region would satisfy the check for the null one.
  traces.clear();
  EXPECT_FALSE(engine->physics.isInRegion(a, nullptr));
  EXPECT_TRUE(traces.contains("Region does not exist."));
}

TEST_F(EngineRegions, AMissingSecondBodyIsTheGroundAndAMissingAxisIsDown) {
  auto body = actor(1, 3, 0, 0)->core.body;
  auto hinge = engine->physics.createHingeJoint(body);
  auto slider = engine->physics.createSlidingJoint(body);
  B2Body& ground = engine->physics.world->groundBody();
  ASSERT_TRUE(hinge->joint && slider->joint);
  EXPECT_EQ(hinge->joint->GetBodyB(), ground.body());
  EXPECT_EQ(slider->joint->GetBodyB(), ground.body());
  EXPECT_EQ(ground.body()->GetType(), b2_staticBody);
  // A sliding joint is built on Box2D's wheel joint, hence the cast. Y grows downwards, so the
  // default axis (0, 1) points down.
  auto* wheel = static_cast<b2WheelJoint*>(slider->joint);
  EXPECT_FLOAT_EQ(wheel->GetLocalAxisA().x, 0);
  EXPECT_FLOAT_EQ(wheel->GetLocalAxisA().y, 1);
  EXPECT_EQ(hinge->ID, 0);
  EXPECT_EQ(slider->ID, 1);

  // The clean-up destroys every body, the ground's too: the next joint gets a new one.
  engine->physics.world->destroyBody(ground);
  auto again = engine->physics.createHingeJoint(body);
  ASSERT_TRUE(again->joint);
  EXPECT_EQ(again->joint->GetBodyB(), engine->physics.world->groundBody().body());
}

// The motor of a stock Box2D wheel joint drives the relative turn of the two bodies. Here a force
// along the axis is expected instead, so the cart is set spinning and its spin must come through
// unchanged.
TEST_F(EngineRegions, ASlidersMotorDrivesAlongTheAxisWithinItsForceAndLeavesTheTurnFree) {
  // Gravity partly along the axis, so the motor has something to hold against.
  const b2Vec2 gravity(3, 10);
  const float step = 0.01f, along = 0.3f;
  struct Case {
    const char* name;
    bool motor;
    double force;  // newtons
    // 50 pixels per second are 5 units per second. The force only limits how quickly the motor
    // gets there: with 2 newtons the cart gains 2 / mass + 3 units per second each second,
    // gravity's share included.
    double speed;  // pixels per second
    // The cart's speed along the axis after the steps, in physics units.
    std::function<float(float mass, float seconds)> expected;
  } cases[] = {
      {"ample force reaches the speed", true, 1000, 50, [](float, float) { return 5.0f; }},
      {"backwards too", true, 1000, -20, [](float, float) { return -2.0f; }},
      {"off: gravity alone moves it", false, 1000, 50, [&](float, float t) { return gravity.x * t; }},
      {"the force limit holds", true, 2, 50, [&](float mass, float t) { return (2 / mass + gravity.x) * t; }},
      {"no force: gravity alone", true, 0, 50, [&](float, float t) { return gravity.x * t; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new world. The actor list is emptied with it, since its actors belong to
    // the old world and actor 2 is made again.
    engine->physics.world = std::make_shared<quorvel::physics::B2World>(gravity.x, gravity.y);
    engine->physics.world->setScreenBounds(-1000, -1000, 1000, 1000);
    engine->actors.allActors = Dynamic::intMap();
    // The rail: a fixed body without an actor, whose centre is the cart's,
    // so the axis stays put and the cart turns about its own centre.
    quorvel::physics::B2BodyDef railDef;
    railDef.def.type = b2_staticBody;
    railDef.def.position.Set(0, 1);
    auto rail = engine->physics.world->createBody(railDef, nullptr);
    auto cart = actor(2, 3, 0, 10);
    b2Body& body = *cart->core.body->body();
    ASSERT_EQ(body.GetWorldCenter(), b2Vec2(0, 1));
    // The axis is 2 long while the expected speeds take no account of that: it gives a direction
    // only.
    auto joint = engine->physics.createSlidingJoint(rail, cart->core.body, std::make_shared<kit::Point>(2, 0), -1,
                                                    false, false, c.motor, 0, 0, c.force, c.speed);
    ASSERT_TRUE(joint->joint);
    body.SetAngularVelocity(3);
    // Rounded because 0.3f / 0.01f need not come out as exactly 30, and plain truncation could
    // then lose a step.
    const int steps = int(std::lround(along / step));
    for (int i = 0; i < steps; ++i) engine->physics.world->step(step, 3, 3);
    const float seconds = float(steps) * step;
    EXPECT_NEAR(body.GetLinearVelocity().x, c.expected(body.GetMass(), seconds), 1e-3);
    // The rail stands still, so the joint's relative speed has to equal the cart's own.
    EXPECT_NEAR(static_cast<b2WheelJoint*>(joint->joint)->GetJointLinearSpeed(), body.GetLinearVelocity().x, 1e-3);
    // Gravity's 10 across the axis would pull the cart down; the joint has to take it up entirely.
    EXPECT_NEAR(body.GetWorldCenter().y, 1, 1e-3) << "held on the axis";
    EXPECT_NEAR(body.GetAngularVelocity(), 3, 1e-3) << "the turn stays free";
    // 3 radians per second for 0.3 s is 0.9 radians. The tolerance is wider than for the speeds.
    EXPECT_NEAR(body.GetAngle(), 3 * seconds, 1e-2);
  }
}

TEST_F(EngineRegions, AHingeAnchorIsInPhysicsUnitsExactlyOnce) {
  // A body whose centre of mass lies 2 units right of its origin.
  struct Case {
    std::shared_ptr<kit::Point> point;
    // Without a point the anchor is the centre of mass, (2, 0). The point (30, 10) is in pixels
    // and becomes (3, 1); converting it twice would give (0.3, 0.1).
    b2Vec2 anchor;
  } cases[] = {{nullptr, b2Vec2(2, 0)}, {std::make_shared<kit::Point>(30, 10), b2Vec2(3, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point ? c.point->toString() : "no point");
    auto body = offCentreBody(5, 5, b2Vec2(2, 0));
    auto joint = engine->physics.createHingeJoint(body, nullptr, c.point);
    ASSERT_TRUE(joint->joint);
    auto* revolute = static_cast<b2RevoluteJoint*>(joint->joint);
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorA().x, c.anchor.x);
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorA().y, c.anchor.y);
    // Pinned to the ground where that point is in the world.
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorB().x, 5 + c.anchor.x);
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorB().y, 5 + c.anchor.y);
    EXPECT_FLOAT_EQ(body->body()->GetPosition().x, 5) << "the body itself is not changed";
  }
}

TEST_F(EngineRegions, AStickOnAStaticActorAnchorsAtHalfItsPhysicsSize) {
  auto wall = actor(1, 1, 0, 0, 40, 20, true);
  auto ball = actor(2, 3, 100, 0);
  auto joint = engine->physics.createStickJoint(wall->core.body, ball->core.body, -1, true, 0.5, 2);
  ASSERT_TRUE(joint->joint);
  auto* distance = static_cast<b2DistanceJoint*>(joint->joint);
  // Box2D keeps a static body's local centre at (0, 0), so the middle has to come from the actor's
  // size: 40 by 20 pixels, halved, is (2, 1) units. The moving ball uses its real centre of mass.
  EXPECT_FLOAT_EQ(distance->GetLocalAnchorA().x, 2);
  EXPECT_FLOAT_EQ(distance->GetLocalAnchorA().y, 1);
  EXPECT_EQ(distance->GetLocalAnchorB(), ball->core.body->body()->GetLocalCenter());
  EXPECT_TRUE(distance->GetCollideConnected());
  const b2Vec2 a = wall->core.body->body()->GetWorldPoint(b2Vec2(2, 1));
  // The stick's length is the distance between the two anchors at the moment it is made.
  EXPECT_NEAR(distance->GetLength(), (ball->core.body->body()->GetWorldCenter() - a).Length(), 1e-5);
}

TEST_F(EngineRegions, BadJointArgumentsAreTextErrors) {
  // The cases in turn: no first body, a body joined to itself, an axis without direction, a number
  // that is NaN, and no world at all. All must throw before Box2D gets the values.
  auto body = actor(1, 3, 0, 0)->core.body;
  EXPECT_THROW(engine->physics.createStickJoint(nullptr, body), runtime::Error);
  EXPECT_THROW(engine->physics.createHingeJoint(body, body), runtime::Error);
  EXPECT_THROW(engine->physics.createSlidingJoint(body, nullptr, std::make_shared<kit::Point>(0, 0)), runtime::Error);
  EXPECT_THROW(engine->physics.createHingeJoint(body, nullptr, nullptr, -1, false, true, false, NAN), runtime::Error);
  engine->physics.world.reset();
  EXPECT_THROW(engine->physics.createHingeJoint(body), runtime::Error);
  // A failed call uses up no ID.
  EXPECT_EQ(engine->physics.nextJointID(), 0);
}

TEST_F(EngineRegions, LoadedJointsSkipMissingActorsAndBodylessOnes) {
  auto a = actor(1, 3, 0, 0);
  auto b = actor(2, 3, 100, 0);
  // Actor 3 exists but has no physics body, unlike actor 99, which does not exist; the two cases
  // leave different messages.
  actor(3, 3, 200, 0, 20, 20, false, quorvel::models::Actor::SIMPLE_PHYSICS);
  auto stick = [](int32_t id, int32_t a1, int32_t a2) {
    auto d = std::make_shared<quorvel::physics::B2DistanceJointDef>();
    d->ID = id;
    d->actor1 = a1;
    d->actor2 = a2;
    return d;
  };
  auto hinge = std::make_shared<quorvel::physics::B2RevoluteJointDef>();
  hinge->ID = 20;
  hinge->actor1 = 2;
  // -1 stands for the ground, as in stick 13.
  hinge->actor2 = -1;
  hinge->enableMotor = true;
  hinge->motorSpeed = 2;
  sceneWithJoints({stick(10, 1, 2), stick(11, 1, 99), stick(12, 3, 1), stick(13, 1, -1), hinge});
  engine->physics.loadJoints();

  // Sticks 10 and 13 and the hinge remain. A definition that can't be built is skipped and the
  // ones after it are still loaded.
  EXPECT_EQ(engine->physics.joints.asIntMap().items.size(), 3u);
  ASSERT_TRUE(engine->physics.getJoint(10) && engine->physics.getJoint(10)->joint);
  EXPECT_EQ(engine->physics.getJoint(10)->joint->GetBodyB(), b->core.body->body());
  EXPECT_EQ(engine->physics.getJoint(11), nullptr);
  EXPECT_EQ(engine->physics.getJoint(12), nullptr);
  EXPECT_TRUE(traces.contains("joint 11 is left out: actor 99 does not exist"));
  EXPECT_TRUE(traces.contains("joint 12 is left out: actor 3 has no body"));
  ASSERT_TRUE(engine->physics.getJoint(13) && engine->physics.getJoint(13)->joint);
  EXPECT_EQ(engine->physics.getJoint(13)->joint->GetBodyB(), engine->physics.world->groundBody().body());
  ASSERT_TRUE(engine->physics.getJoint(20) && engine->physics.getJoint(20)->joint);
  EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(engine->physics.getJoint(20)->joint)->GetMotorSpeed(), -2)
      << "the stored motor speed turns the other way";
}

TEST_F(EngineRegions, WithoutPhysicsNoJointIsLoaded) {
  actor(1, 3, 0, 0);
  actor(2, 3, 100, 0);
  auto d = std::make_shared<quorvel::physics::B2DistanceJointDef>();
  d->ID = 1;
  d->actor1 = 1;
  d->actor2 = 2;
  sceneWithJoints({d});
  // Switched only after both actors got their bodies, so the definition could be built and the
  // mode alone keeps it out.
  EngineSettings::s.NO_PHYSICS = true;
  engine->physics.loadJoints();
  EXPECT_EQ(engine->physics.getJoint(1), nullptr);
}

}  // namespace
