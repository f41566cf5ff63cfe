// The actor's body in motion: impulses, forces, velocities and gravity in
// each physics mode, its group, body calls made while the world is locked,
// and the body operations by name.
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::physics::B2BodyDef;
using quorvel::physics::B2FixtureDef;
using runtime::Dynamic;

// This is 180 divided by pi, the factor from radians to degrees.
constexpr double TO_DEGREES = 57.29577951308402;

// Most tests run the same call on two actors: normal(), whose motion lives in a Box2D body, and
// simple(), whose motion is the plain speeds in core. A difference in the expected values is
// therefore a difference between the modes. Actors made by a test are locals of its body and go
// out of scope before the engine member is destroyed.
class ActorBody : public testing_support::GameDataTest {
 protected:
  // The base SetUp is called by hand, because overriding it would otherwise drop its work.
  void SetUp() override {
    GameDataTest::SetUp();
    engine.world()->setScreenBounds(-1000, -1000, 1000, 1000);
  }
  // The engine goes in as a plain pointer, so it has to outlive an actor made from this setup.
  // Tests rely on the group being 3 and the size 20 by 20.
  ActorSetup setup(int32_t physicsMode = Actor::NORMAL_PHYSICS) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    s.width = 20;
    s.height = 20;
    s.physicsMode = physicsMode;
    return s;
  }
  // A body of the type's mass 2.
  ActorPtr normal() {
    // The mass of 2 makes its effect visible: an impulse of 10 changes the speed by 5, where
    // simple() changes by the full 10.
    auto def = std::make_shared<B2BodyDef>();
    def->def.type = b2_dynamicBody;
    def->mass = 2;
    def->aMass = 1;
    auto s = setup();
    s.bodyDef = def;
    return Actor::create(s);
  }
  ActorPtr simple() { return Actor::create(setup(Actor::SIMPLE_PHYSICS)); }
  // A stationary actor of group 1, which collides with group 3 in the game
  // data: a normal() actor placed on it touches it in the next step.
  ActorPtr stationaryWall() {
    auto s = setup();
    s.groupID = 1;
    s.isStationary = true;
    return Actor::create(s);
  }
  // Reads the library body directly, so a test doesn't depend on the actor's own getters. It needs
  // an actor whose library body exists; one still waiting for the end of a step has none.
  static b2Vec2 velocity(const Actor& a) { return a.core.body->body()->GetLinearVelocity(); }
  static size_t fixtureCount(const Actor& a) {
    size_t n = 0;
    // Box2D keeps a body's fixtures as a linked list, so counting them means walking it.
    for (const b2Fixture* f = a.core.body->body()->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

// A direction of (0, 0) has length zero, and dividing by that length would give NaN speeds. The
// second actor starts at speed 1, so a call that wrongly reset the speed would show as well.
TEST_F(ActorBody, AnImpulseWithoutADirectionChangesNothingInEitherMode) {
  auto body = normal();
  body->applyImpulse(0, 0, 50);
  EXPECT_EQ(velocity(*body).x, 0);
  EXPECT_EQ(velocity(*body).y, 0);
  auto own = simple();
  own->core.xSpeed = 1;
  own->applyImpulse(0, 0, 50);
  EXPECT_EQ(own->core.xSpeed, 1);
  EXPECT_EQ(own->core.ySpeed, 0);
}

// Only the direction of the vector counts, not its length: (3, 4) has length 5 and becomes (0.6,
// 0.8), which times 10 is (6, 8). The body divides that by its mass and gets (3, 4); the actor
// without a body has no mass to divide by and takes (6, 8) as it is.
TEST_F(ActorBody, AnImpulseActsAlongTheUnitDirectionTimesTheMagnitude) {
  auto body = normal();
  body->applyImpulse(3, 4, 10);  // 10 along (0.6, 0.8) on a mass of 2
  EXPECT_NEAR(velocity(*body).x, 3, 1e-5);
  EXPECT_NEAR(velocity(*body).y, 4, 1e-5);
  auto own = simple();
  own->applyImpulse(3, 4, 10);
  EXPECT_DOUBLE_EQ(own->core.xSpeed, 6);
  EXPECT_DOUBLE_EQ(own->core.ySpeed, 8);
  // A direction too short for Box2D's own normalisation still counts.
  own->applyImpulse(1e-9, 0, 1);
  // The speed goes from 6 to 7. Box2D's Normalize leaves a vector shorter than its float epsilon
  // unchanged, so with it the impulse would add about 1e-9 instead of 1.
  EXPECT_DOUBLE_EQ(own->core.xSpeed, 7);
}

// The direction is brought to unit length here too: (0, -2) pushes no harder than (0, -1) would.
TEST_F(ActorBody, APushIsAHundredthOfAnImpulseOnItsOwnAndAForceOnABody) {
  auto own = simple();
  own->push(1, 0, 100);
  EXPECT_DOUBLE_EQ(own->core.xSpeed, 1);
  EXPECT_DOUBLE_EQ(own->core.ySpeed, 0);

  auto body = normal();
  body->push(0, -2, 100);
  EXPECT_EQ(velocity(*body).y, 0) << "a force acts in the step";
  engine.world()->step();
  // Force over mass times the step's 0.01 seconds: -100 / 2 * 0.01 = -0.5.
  EXPECT_NEAR(velocity(*body).y, -100 / 2.0 * 0.01, 1e-5);
  EXPECT_NEAR(velocity(*body).x, 0, 1e-6);
}

// A NaN or infinity stored in a body would spread through later steps, so the call has to throw
// before it writes. The last check confirms that the velocity is still finite after three refused
// calls.
TEST_F(ActorBody, AnImpulseOrForceOfNoFiniteSizeIsATextErrorNotABrokenBody) {
  auto body = normal();
  EXPECT_THROW(body->applyImpulse(1, 0, std::numeric_limits<double>::infinity()), runtime::Error);
  EXPECT_THROW(body->push(1, 0, std::numeric_limits<double>::quiet_NaN()), runtime::Error);
  EXPECT_THROW(body->setXVelocity(std::numeric_limits<double>::quiet_NaN()), runtime::Error);
  EXPECT_TRUE(velocity(*body).IsValid());
}

TEST_F(ActorBody, VelocitiesChangeOneComponent) {
  // The actor starts at velocity (1, 1), and x and y are what it must have afterwards. Starting
  // away from zero shows whether the other component was kept: accelerateX(2) gives (3, 1), while
  // setVelocity replaces both.
  struct Case {
    const char* what;
    std::function<void(Actor&)> act;
    double x, y;
  };
  const Case cases[] = {
      {"setVelocity at 90 degrees", [](Actor& a) { a.setVelocity(90, 5); }, 0, 5},
      {"setVelocity at 180 degrees", [](Actor& a) { a.setVelocity(180, 2); }, -2, 0},
      {"setXVelocity keeps y", [](Actor& a) { a.setXVelocity(7); }, 7, 1},
      {"setYVelocity keeps x", [](Actor& a) { a.setYVelocity(-3); }, 1, -3},
      {"accelerateX", [](Actor& a) { a.accelerateX(2); }, 3, 1},
      {"accelerateY", [](Actor& a) { a.accelerateY(-0.5); }, 1, 0.5},
  };
  for (const Case& c : cases) {
    auto body = normal();
    body->core.body->setLinearVelocity(1, 1);
    c.act(*body);
    // The body stores floats, hence the wider tolerance than for the doubles below. Even those
    // need one, since the sine of 180 degrees in radians is not exactly zero.
    EXPECT_NEAR(body->getXVelocity(), c.x, 1e-5) << c.what;
    EXPECT_NEAR(body->getYVelocity(), c.y, 1e-5) << c.what;

    auto own = simple();
    own->core.xSpeed = own->core.ySpeed = 1;
    c.act(*own);
    EXPECT_NEAR(own->getXVelocity(), c.x, 1e-12) << c.what;
    EXPECT_NEAR(own->getYVelocity(), c.y, 1e-12) << c.what;
  }
}

TEST_F(ActorBody, AVelocityWriteWakesTheBodyEvenWhenItLeavesItAtRest) {
  // Box2D itself wakes a body only for a velocity that is not zero.
  const std::pair<const char*, std::function<void(Actor&)>> writes[] = {
      {"setXVelocity", [](Actor& a) { a.setXVelocity(0); }},
      {"setYVelocity", [](Actor& a) { a.setYVelocity(0); }},
      {"accelerateX", [](Actor& a) { a.accelerateX(0); }},
      {"accelerateY", [](Actor& a) { a.accelerateY(0); }},
      {"setVelocity", [](Actor& a) { a.setVelocity(30, 0); }},
      {"setAngularVelocity", [](Actor& a) { a.setAngularVelocity(0); }},
  };
  for (const auto& [what, write] : writes) {
    auto body = normal();
    // Putting a body to sleep also zeroes its velocities in Box2D, so the writes of zero below
    // leave the values as they were and only the waking can be seen.
    body->core.body->setAwake(false);
    ASSERT_FALSE(body->core.body->body()->IsAwake());
    write(*body);
    EXPECT_TRUE(body->core.body->body()->IsAwake()) << what;
  }
}

// The argument is in radians in both modes; only the stored form differs. The body keeps 1.5 as it
// is, while the actor's own rSpeed holds degrees, so 1 becomes about 57.3.
TEST_F(ActorBody, AngularVelocityIsRadiansOnTheBodyAndDegreesOnItsOwn) {
  auto body = normal();
  body->core.body->setAwake(false);
  body->setAngularVelocity(1.5);
  EXPECT_FLOAT_EQ(body->core.body->body()->GetAngularVelocity(), 1.5f);
  EXPECT_TRUE(body->core.body->body()->IsAwake());
  auto own = simple();
  own->setAngularVelocity(1);
  EXPECT_DOUBLE_EQ(own->core.rSpeed, TO_DEGREES);
}

// The flag is kept in the actor and in the body wrapper, and takes effect through the gravity
// scale: 0 while ignoring, 1 again afterwards. Without a body only the actor's flag is checked.
TEST_F(ActorBody, IgnoringGravityReachesTheBody) {
  auto body = normal();
  body->setIgnoreGravity(true);
  EXPECT_TRUE(body->core.ignoreGravity);
  EXPECT_TRUE(body->core.body->isIgnoringGravity());
  EXPECT_EQ(body->core.body->body()->GetGravityScale(), 0);
  body->setIgnoreGravity(false);
  EXPECT_EQ(body->core.body->body()->GetGravityScale(), 1);
  auto own = simple();
  own->setIgnoreGravity(true);
  EXPECT_TRUE(own->core.ignoreGravity);
}

TEST_F(ActorBody, TheGroupIsTheBodysInNormalPhysicsAndTheActorsOtherwise) {
  auto players = std::make_shared<quorvel::models::actor::Group>(0, "Players");
  auto actors = std::make_shared<quorvel::models::actor::Group>(3, "Actors");
  engine.groups[0] = players;
  engine.groups[3] = actors;
  auto body = normal();
  // The body's group now differs from the actor's own 3, which shows which of the two is read.
  // Group 0 is a real group, not a sign for none.
  body->core.body->groupID = 0;
  EXPECT_EQ(body->getGroupID(), 0);
  EXPECT_EQ(body->getGroup(), players);
  auto own = simple();
  EXPECT_EQ(own->getGroupID(), 3);
  EXPECT_EQ(own->getGroup(), actors);
  own->groupID = 42;
  EXPECT_FALSE(own->getGroup()) << "a group the engine does not have";
}

// Ten pixels make a metre, so 40 by 25 becomes 4 by 2.5. The cached frame size counts, not the 20
// by 20 given at creation.
TEST_F(ActorBody, ThePhysicsSizeIsTheFrameSizeInMetres) {
  auto own = simple();
  own->cacheWidth = 40;
  own->cacheHeight = 25;
  EXPECT_DOUBLE_EQ(own->getPhysicsWidth(), 4);
  EXPECT_DOUBLE_EQ(own->getPhysicsHeight(), 2.5);
}

// ---- while the world is locked --------------------------------------------

// Runs a step in which the test's calls are made from inside a contact
// callback, as a collision handler running in the step would.
class LockedCall : public b2ContactListener {
 public:
  // A Box2D world has one contact listener, so this one takes the place of the world's own and has
  // to pass the events on to it.
  LockedCall(quorvel::physics::B2World& world, std::function<void()> call) : world_(world), call_(std::move(call)) {
    world_.world().SetContactListener(this);
  }
  // Puts the world's own listener back, as the world outlives this object and would otherwise call
  // through a dangling pointer.
  ~LockedCall() override { world_.world().SetContactListener(&world_.listener()); }
  void BeginContact(b2Contact* contact) override {
    world_.listener().BeginContact(contact);
    if (ran) return;
    // Set before the call, so the call is made once even if more contacts begin.
    ran = true;
    locked = world_.isLocked();
    call_();
  }
  void EndContact(b2Contact* contact) override { world_.listener().EndContact(contact); }
  bool ran = false, locked = false;

 private:
  quorvel::physics::B2World& world_;
  std::function<void()> call_;
};

TEST_F(ActorBody, BodyCallsInsideAStepWaitForItsEnd) {
  // Groups 1 and 3 collide in the game data.
  auto wall = stationaryWall();
  auto a = normal();
  auto shapes = std::make_shared<B2FixtureDef>();
  auto round = std::make_shared<b2CircleShape>();
  round->m_radius = 0.5f;
  shapes->setShape(round);
  quorvel::models::actor::Animation::Fixtures map;
  map[0] = shapes;
  // The shapes are registered before the step under the name "walk", which rebuildFixtures uses
  // below.
  a->addAnimShapes(
      quorvel::models::actor::Animation(1, "walk", nullptr, {}, map, false, false, 32, 32, 0, 0, {10}, 1, 1, 1));

  size_t fixturesInside = 0;
  LockedCall during(*engine.world(), [&] {
    a->rebuildFixtures("walk", 0, 0, b2Vec2(0, 0));
    // A radius of 5 pixels is 0.5 metres, the same as the animation's circle. Doubled by
    // scaleBody, both come to the 1 expected at the end.
    a->addCircularShape(0, 0, 5);
    a->scaleBody(2, 2);
    fixturesInside = fixtureCount(*a);
  });
  ASSERT_NO_THROW(engine.world()->step());
  ASSERT_TRUE(during.ran) << "the two bodies overlap";
  EXPECT_TRUE(during.locked);
  // The one fixture is the box the actor was created with.
  EXPECT_EQ(fixturesInside, 1u) << "nothing changed under the step";

  // After it, in the order given: the animation's circle in place of the
  // box, the added circle, both doubled.
  ASSERT_EQ(fixtureCount(*a), 2u);
  for (b2Fixture* f = a->core.body->body()->GetFixtureList(); f; f = f->GetNext()) {
    ASSERT_EQ(f->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 1);
  }
  EXPECT_EQ(a->bodyState.bodyScale->x, 2);
}

TEST_F(ActorBody, AnActorWhoseBodyWaitsForTheStepTakesEveryBodyCallWithoutCrashing) {
  auto wall = stationaryWall();
  auto a = normal();
  // Declared outside the callback so that the actor lives on until the step has ended and its body
  // can be checked.
  ActorPtr waiting;
  bool queued = false;
  LockedCall during(*engine.world(), [&] {
    // Made inside the step: its library body comes only after it.
    waiting = normal();
    // The wrapper exists at once, but its library body is still null. Code that reaches through
    // core.body has to check both.
    queued = waiting->core.body && !waiting->core.body->body();
    waiting->setLinearDamping(1);
    waiting->setAngularDamping(1);
    // With no library body to read, the getters answer 0, even right after a set to 1.
    EXPECT_EQ(waiting->getLinearDamping(), 0);
    EXPECT_EQ(waiting->getAngularDamping(), 0);
    waiting->getAngleInDegrees();
    waiting->getAngularVelocity();
    waiting->changeAngularVelocity(1);
    waiting->applyTorque(1);
    waiting->disableRotation();
    waiting->enableRotation();
    waiting->accelerate(90, 1);
    waiting->followWithOffset(a, 1, 1);
    // Following needs the leader's body, so it ends in an error, whereas a follower without a body
    // is accepted. The error is caught here, inside the callback, so it does not unwind through
    // Box2D's step.
    EXPECT_THROW(a->followWithOffset(waiting, 1, 1), runtime::Error) << "the leader has no body to follow yet";
  });
  ASSERT_NO_THROW(engine.world()->step());
  ASSERT_TRUE(during.ran);
  EXPECT_TRUE(queued) << "the body's creation must wait for the step";
  ASSERT_TRUE(waiting->core.body->body());
}

// ---- by name ----------------------------------------------------------------

bool hasPoint(const Dynamic& outline, double x, double y) {
  // The order of the points doesn't matter, and items that are not points are skipped.
  for (const auto& item : outline.asArray().items)
    if (auto p = item.as<kit::Point>(); p && std::abs(p->x - x) < 1e-6 && std::abs(p->y - y) < 1e-6) return true;
  return false;
}

TEST_F(ActorBody, EveryBodyOperationCanBeCalledByName) {
  const auto& cls = Actor::staticClass();
  for (const char* name : {"initBody",         "createFixture",
                           "scaleBody",        "addRectangularShape",
                           "addCircularShape", "addPolygonalShape",
                           "addVertex",        "defaultShapeChanged",
                           "set_shape",        "get_shape",
                           "getGroup",         "getGroupID",
                           "applyImpulse",     "push",
                           "accelerateX",      "accelerateY",
                           "setVelocity",      "setXVelocity",
                           "setYVelocity",     "getXVelocity",
                           "getYVelocity",     "setAngularVelocity",
                           "setIgnoreGravity", "getPhysicsWidth",
                           "getPhysicsHeight"})
    EXPECT_TRUE(cls.findMethod(name)) << name;
  // Static operations are looked up separately from those called on an actor.
  for (const char* name : {"createBox", "scaleShape"}) EXPECT_TRUE(cls.findStaticMethod(name)) << name;

  // And the calls reach the operations, arguments in order.
  auto own = simple();
  // Swapped arguments would show: (0, 2) with magnitude 5 gives a y speed of 5, and setVelocity(0,
  // 3) is angle 0 at speed 3, where angle 3 at speed 0 would give no motion.
  own->callMethod("applyImpulse", std::vector<Dynamic>{Dynamic(0), Dynamic(2), Dynamic(5)});
  EXPECT_DOUBLE_EQ(own->core.ySpeed, 5);
  own->callMethod("setVelocity", std::vector<Dynamic>{Dynamic(0), Dynamic(3)});
  EXPECT_DOUBLE_EQ(own->callMethod("getXVelocity", {}).toFloat(), 3);
  EXPECT_EQ(own->callMethod("getGroupID", {}).toFloat(), 3);
}

TEST_F(ActorBody, ShapesTravelByNameAsValues) {
  const Dynamic box = Actor::staticClass().callStatic("createBox", std::vector<Dynamic>{Dynamic(20), Dynamic(10)});
  ASSERT_TRUE(box.isArray());
  ASSERT_EQ(box.asArray().items.size(), 4u);
  // The box is centred on the origin and given in metres: 20 by 10 pixels is 2 by 1, so one corner
  // lies at (1, 0.5).
  EXPECT_TRUE(hasPoint(box, 1, 0.5));

  // Scaled in place: the script's own value changes.
  const Dynamic centre(std::make_shared<kit::Point>(0, 0));
  // The const on box covers only the handle; the array behind it is shared, so the call can change
  // its points.
  Actor::staticClass().callStatic("scaleShape", std::vector<Dynamic>{box, centre, Dynamic(2)});
  EXPECT_TRUE(hasPoint(box, 2, 1));
  EXPECT_FALSE(hasPoint(box, 1, 0.5));
  // A circle travels as a map with a "radius" entry, and scaling by 2 turns 1.5 into 3 in that
  // same map.
  Dynamic circle = Dynamic::stringMap();
  circle.asStringMap().items["radius"] = Dynamic(1.5);
  Actor::staticClass().callStatic("scaleShape", std::vector<Dynamic>{circle, centre, Dynamic(2)});
  EXPECT_DOUBLE_EQ(circle.get("radius").toFloat(), 3);

  auto a = normal();
  a->callMethod("createFixture", std::vector<Dynamic>{box});
  a->callMethod("addPolygonalShape", std::vector<Dynamic>{box});
  // The actor's original box plus one fixture from each of the two calls.
  EXPECT_EQ(fixtureCount(*a), 3u);

  Dynamic outline = Dynamic::array();
  // The vertex is appended to the array passed in, converted to metres: y = 20 becomes 2. A null
  // outline has nothing to append to and raises an error.
  a->callMethod("addVertex", std::vector<Dynamic>{outline, Dynamic(10), Dynamic(20)});
  ASSERT_EQ(outline.asArray().items.size(), 1u);
  EXPECT_NEAR(outline.asArray().items[0].as<kit::Point>()->y, 2, 1e-6);
  EXPECT_THROW(a->callMethod("addVertex", std::vector<Dynamic>{Dynamic(), Dynamic(1), Dynamic(1)}), runtime::Error);
}

TEST_F(ActorBody, TheShapeSetterByNameAnswersTheStoredMask) {
  auto a = simple();
  auto mask = std::make_shared<quorvel::physics::collision::Hitbox>(3, 3);
  const Dynamic back = a->callMethod("set_shape", std::vector<Dynamic>{Dynamic(mask)});
  // This compares pointers: the very mask passed in must come back, not a copy.
  EXPECT_EQ(back.as<quorvel::physics::collision::Mask>(), mask);
  EXPECT_EQ(a->callMethod("get_shape", {}).as<quorvel::physics::collision::Mask>(), mask);
  // Storing a mask also ties it to its actor, through the actor's MaskParent base.
  EXPECT_EQ(mask->parent, static_cast<quorvel::physics::collision::MaskParent*>(a.get()));
  EXPECT_DOUBLE_EQ(a->callMethod("getPhysicsWidth", {}).toFloat(), a->cacheWidth / 10);
}

}  // namespace
