/*
 * Steps small Box2D scenes through the B2World wrapper and checks which bodies are simulated,
 * which paused bodies move, and when changes requested during a step take effect. The fixture
 * gives each test a world with gravity along +y and a screen box from (0, 0) to (10, 10), and some
 * tests replace it with a world of their own. Changes during a step come from listener structs
 * whose static preSolve is installed in B2ContactListener::s before stepping. Their static
 * pointers must be set first, and each callback clears its trigger so that it acts once.
 */
#include "com/quorvel/physics/B2World.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "com/quorvel/physics/PhysicsFixture.h"
#include "runtime/Error.h"

namespace quorvel::physics::testing {
namespace {

class B2WorldTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Replaces the world the base set-up made. Gravity is positive, so falling bodies gain y, and
    // the assertions below read a larger y as lower.
    world = std::make_shared<B2World>(0.0, 10.0);
    world->setScreenBounds(0, 0, 10, 10);
  }
};

TEST_F(B2WorldTest, BodyOutsideTheScreenBoxSleepsAndComesBackAtRest) {
  ContactActor actor, other;
  auto body = box(&actor, 5, 5);
  auto partner = box(&other, 5.5f, 5);
  // Size 1 with origin -0.5 centres the box on the body's position. Placed at x = 10.6 it spans
  // 10.1 to 11.1, wholly past the right edge at 10.
  body->setSize(1, 1);
  body->setOrigin(-0.5, -0.5);
  world->step();
  ASSERT_EQ(actor.contactCount, 1);

  // The box moves wholly right of the screen box: one step, and it is out.
  body->setTransform(10.6, 5, 0);
  body->setLinearVelocity(3, 0);
  world->step();
  EXPECT_FALSE(body->body()->IsAwake());
  // Disabling a body makes the library drop its contacts, which is why the partner, still inside,
  // loses its count as well.
  EXPECT_FALSE(body->body()->IsEnabled());
  EXPECT_EQ(actor.contactCount, 0);
  EXPECT_EQ(other.contactCount, 0);
  // Taken after the step that parked the body, so the next five steps must leave exactly this
  // position.
  const b2Vec2 parked = body->body()->GetPosition();
  steps(5);
  EXPECT_EQ(body->body()->GetPosition(), parked);

  // The camera catches up: it is active and awake again, from rest, and falls.
  world->setScreenBounds(1, 0, 11, 10);
  world->step();
  EXPECT_TRUE(body->body()->IsEnabled());
  EXPECT_TRUE(body->body()->IsAwake());
  // The speed of 3 it had on leaving is gone: it starts from rest, and only gravity moves it from
  // here.
  EXPECT_FLOAT_EQ(body->body()->GetLinearVelocity().x, 0);
  const float y = body->body()->GetPosition().y;
  steps(10);
  EXPECT_GT(body->body()->GetPosition().y, y);
}

TEST_F(B2WorldTest, ScreenBoxEdgesCountAsInside) {
  struct Case {
    float x, y;
    // The first two rows sit exactly on corners and count as inside. The others lie 0.01 beyond
    // the right, top and left edges.
    bool inside;
  } cases[] = {{10, 10, true}, {0, 0, true}, {10.01f, 5, false}, {5, -0.01f, false}, {-0.01f, 5, false}};
  for (const Case& c : cases) {
    ContactActor actor;
    auto body = box(&actor, c.x, c.y);
    // Ignoring gravity also keeps the body at (10, 10) from dropping past the lower edge during
    // the step.
    body->setIgnoreGravity(true);  // a point at its position: size (0, 0)
    world->step();
    EXPECT_EQ(body->body()->IsEnabled(), c.inside) << c.x << ", " << c.y;
    world->destroyBody(*body);
  }
}

TEST_F(B2WorldTest, StaticAndAlwaysActiveBodiesStayActiveOutside) {
  ContactActor a, b;
  auto ground = box(&a, 50, 60, 0);
  auto always = box(&b, 50, 50, 2);
  always->setAlwaysActive(true);
  steps(3);
  EXPECT_TRUE(ground->body()->IsEnabled());
  EXPECT_TRUE(always->body()->IsEnabled());
  // Being enabled is not enough: a downward speed shows that the body is really simulated out
  // there.
  EXPECT_GT(always->body()->GetLinearVelocity().y, 0);
}

TEST_F(B2WorldTest, PausedBodyStaysUntilAMovingBodyPushesIt) {
  world = std::make_shared<B2World>(0.0, 0.0);
  // Wide bounds and no gravity leave pausing as the one thing that can hold a body still here.
  world->setScreenBounds(-100, -100, 100, 100);
  ContactActor still, pusher;
  auto paused = box(&still, 0, 0);
  // The speed is set before the pause, so ten steps without any movement show that the pause holds
  // it back.
  paused->setLinearVelocity(1, 0);
  paused->setPaused(true);
  steps(10);
  EXPECT_EQ(paused->body()->GetPosition(), b2Vec2(0, 0));

  auto moving = box(&pusher, -3, 0);
  moving->setLinearVelocity(10, 0);
  steps(60);
  EXPECT_GT(paused->body()->GetPosition().x, 2.0f);  // pushed along, not nudged

  // Unpaused while still asleep from the pass, it goes on as it was paused.
  auto other = box(&still, 0, 20);
  other->setLinearVelocity(2, 0);
  other->setPaused(true);
  steps(2);
  other->setPaused(false);
  world->step();
  // The speed of 2 must outlive the paused steps; waking from rest would give 0 here.
  EXPECT_FLOAT_EQ(other->body()->GetLinearVelocity().x, 2);
  EXPECT_GT(other->body()->GetPosition().x, 0);
}

// Joints for the island tests: a pin at a point, and a joint that holds
// nothing back (a rope with no length limits) but still joins the islands.
void pin(B2World& world, B2Body& a, B2Body& b, b2Vec2 anchor) {
  // The builder is called with the library bodies when the joint is really built, which during a
  // step is later than this call. The anchor is therefore captured by value, and Initialize works
  // out the local anchors from where the bodies are by then.
  world.createJoint(
      [anchor](b2Body& bodyA, b2Body& bodyB) {
        auto def = std::make_shared<b2RevoluteJointDef>();
        def->Initialize(&bodyA, &bodyB, anchor);
        return std::shared_ptr<b2JointDef>(def);
      },
      a, b);
}
void slack(B2World& world, B2Body& a, B2Body& b) {
  auto def = std::make_shared<b2DistanceJointDef>();
  // Any distance from 0 to FLT_MAX is allowed, and the stiffness stays at its default of 0, so
  // neither a limit nor a spring acts on the bodies.
  def->length = 1;
  def->minLength = 0;
  def->maxLength = FLT_MAX;
  world.createJoint(def, a, b);
}

TEST_F(B2WorldTest, APausedTailSwingsWithItsPendulumAsAnUnpausedOne) {
  // A bob on a rod from the origin and a tail pinned to the bob; after a
  // second of swinging, where are the two?
  const auto swing = [this](bool pauseTail) {
    // Each run gets a world of its own, so the two swings start from the same state and differ
    // only in the tail's pause.
    world = std::make_shared<B2World>(0.0, 10.0);
    world->setScreenBounds(-100, -100, 100, 100);
    ContactActor bobActor, tailActor;
    // The library puts new bodies at the head of its list and starts islands from there, so the
    // bob, made later, comes before the tail.
    auto tail = box(&tailActor, 4.5f, 0);  // made first, so the bob seeds the island either way
    auto bob = box(&bobActor, 3, 0);
    pin(*world, world->groundBody(), *bob, b2Vec2(0, 0));
    // 3.75 is midway between the bob at 3 and the tail at 4.5.
    pin(*world, *bob, *tail, b2Vec2(3.75f, 0));
    tail->setPaused(pauseTail);
    steps(100);
    return std::pair(bob->body()->GetPosition(), tail->body()->GetPosition());
  };
  const auto [bob, tail] = swing(true);
  const auto [freeBob, freeTail] = swing(false);
  // Guards the comparison below: two pendulums that never left y = 0 would agree as well.
  EXPECT_GT(freeBob.y, 2.0f) << "the pendulum swings down";
  EXPECT_NEAR(bob.x, freeBob.x, 1e-4f);
  EXPECT_NEAR(bob.y, freeBob.y, 1e-4f);
  EXPECT_NEAR(tail.x, freeTail.x, 1e-4f);
  EXPECT_NEAR(tail.y, freeTail.y, 1e-4f);
}

// Walks the ways a paused body can be linked to others. A moving body's island carries paused
// bodies along, also through further paused ones, but it does not pass through static bodies, and
// a body outside the screen box starts none.
TEST_F(B2WorldTest, APausedBodyMovesOnlyWhenAMovingBodysIslandReachesIt) {
  struct Case {
    const char* name;
    // Builds the scene; returns the paused body to watch.
    std::function<std::shared_ptr<B2Body>(std::vector<std::shared_ptr<B2Body>>&)> build;
    // Whether the watched body must leave its starting position within the steps run below.
    bool moves;
  };
  ContactActor actor;
  const auto paused = [&](float x, float y) {
    auto body = box(&actor, x, y);
    body->setPaused(true);
    return body;
  };
  const std::vector<Case> cases = {
      {"joined to a falling body",
       [&](auto& keep) {
         auto p = paused(5, 5);
         keep.push_back(box(&actor, 6.5f, 5));
         pin(*world, *p, *keep.back(), b2Vec2(5.75f, 5));
         return p;
       },
       true},
      {"joined to a falling body through another paused body",
       [&](auto& keep) {
         // A row at 3.5, 5 and 6.5, pinned at the midpoints 4.25 and 5.75. Only the last body is
         // unpaused, so its motion has to pass through the middle one to reach the watched body.
         auto p = paused(3.5f, 5);
         keep.push_back(paused(5, 5));
         keep.push_back(box(&actor, 6.5f, 5));
         pin(*world, *p, *keep[0], b2Vec2(4.25f, 5));
         pin(*world, *keep[0], *keep[1], b2Vec2(5.75f, 5));
         return p;
       },
       true},
      {"pinned to the ground only",
       [&](auto&) {
         // The ground is static and moves nothing, so no moving body belongs to this island.
         auto p = paused(5, 5);
         pin(*world, world->groundBody(), *p, b2Vec2(5, 4));
         return p;
       },
       false},
      {"joined to a paused body only",
       [&](auto& keep) {
         auto p = paused(5, 5);
         keep.push_back(paused(6.5f, 5));
         pin(*world, *p, *keep.back(), b2Vec2(5.75f, 5));
         return p;
       },
       false},
      {"joined to a body outside the screen box",
       [&](auto& keep) {
         auto p = paused(9, 5);
         // At x = 50 it is far beyond the edge at 10, so it is put to sleep and cannot take the
         // paused body along. The slack joint keeps the distance of 41 from pulling on either of
         // them.
         keep.push_back(box(&actor, 50, 5));
         slack(*world, *p, *keep.back());
         return p;
       },
       false},
      {"pinned to a static body a falling body lands on",
       [&](auto& keep) {
         // The falling box touches the static body and the paused one is pinned to it. The library
         // does not extend islands across static bodies, so the two stay apart.
         keep.push_back(box(&actor, 5, 8, 0));
         keep.push_back(box(&actor, 5, 6.9f));
         auto p = paused(3, 8);
         pin(*world, *keep[0], *p, b2Vec2(3, 8));
         return p;
       },
       false},
  };
  for (const Case& c : cases) {
    // The builders reach the world through the fixture's member, so it must be replaced before
    // build runs.
    world = std::make_shared<B2World>(0.0, 10.0);
    world->setScreenBounds(0, 0, 10, 10);
    std::vector<std::shared_ptr<B2Body>> keep;
    auto watched = c.build(keep);
    const b2Vec2 start = watched->body()->GetPosition();
    steps(30);
    const b2Vec2 end = watched->body()->GetPosition();
    // Compared exactly: a paused body may not drift at all, so the slightest change counts as a
    // move.
    EXPECT_EQ(end != start, c.moves) << c.name << ": from (" << start.x << ", " << start.y << ") to (" << end.x << ", "
                                     << end.y << ")";
  }
}

TEST_F(B2WorldTest, APausedBodyHeldAsleepGoesOnFromItsOwnVelocityWhenAMovingBodyTakesItAlong) {
  ContactActor a, b;
  auto held = box(&a, 2, 5);
  held->setLinearVelocity(2, 0);
  held->setPaused(true);
  steps(3);
  ASSERT_FALSE(held->body()->IsAwake());
  EXPECT_EQ(held->body()->GetPosition(), b2Vec2(2, 5));
  // Joined by a joint that holds nothing back: only the islands change.
  auto falling = box(&b, 7, 5);
  // The bodies are five apart and do not touch, so the joint is all that links them.
  slack(*world, *held, *falling);
  world->step();
  EXPECT_TRUE(held->body()->IsAwake());
  // It wakes with the 2 it was given before the pause. Its neighbour falls straight down and the
  // joint passes on no force, so this speed can only be its own.
  EXPECT_FLOAT_EQ(held->body()->GetLinearVelocity().x, 2);
  EXPECT_GT(held->body()->GetPosition().x, 2);
}

TEST_F(B2WorldTest, IgnoringGravityKeepsVerticalSpeedAtZero) {
  ContactActor actor;
  auto body = box(&actor, 5, 5);
  body->setIgnoreGravity(true);
  steps(20);
  // Exactly zero, not merely small: no step may leave a trace of gravity. The single step after
  // switching back must already show some.
  EXPECT_EQ(body->body()->GetLinearVelocity().y, 0);
  body->setIgnoreGravity(false);
  world->step();
  EXPECT_GT(body->body()->GetLinearVelocity().y, 0);
}

TEST_F(B2WorldTest, FrictionAndBouncinessReachExistingContacts) {
  ContactActor a, b;
  auto ground = box(&a, 5, 8, 0, 3, -1000, 5, 0.5f);
  auto body = box(&b, 5, 7.4f);
  world->step();
  // A library contact stores its mixed friction and restitution when it is created, so a later
  // change to the fixture alone would not reach it. The edge is taken before the setters run to
  // check the contact that already exists.
  b2ContactEdge* edge = body->body()->GetContactList();
  ASSERT_NE(edge, nullptr);
  body->setFriction(0);
  body->setBounciness(0.75);
  EXPECT_EQ(body->body()->GetFixtureList()->GetFriction(), 0);
  EXPECT_EQ(edge->contact->GetFriction(), 0);  // the other fixture's friction mixes to 0 too
  // The library mixes restitution by taking the larger of the two values, so the body's 0.75
  // prevails over a lower one on the ground.
  EXPECT_FLOAT_EQ(edge->contact->GetRestitution(), 0.75f);
  EXPECT_THROW(body->setFriction(std::nan("")), runtime::Error);
}

// Destroys a body and makes one from inside a contact callback: both wait
// for the end of the step.
struct ChangingListener {
  // The callback is installed as a plain function address and can carry no state, so what it needs
  // sits in statics.
  static inline B2World* world = nullptr;
  static inline B2Body* victim = nullptr;
  static inline std::shared_ptr<B2Body> made;
  static void preSolve(b2Contact&, const b2Manifold&) {
    // Pre-solve can run for several contacts and in every step; without a victim there is nothing
    // left to do.
    if (!victim) return;
    EXPECT_TRUE(world->isLocked());
    world->destroyBody(*victim);
    // Moving a body whose destruction is already waiting must be harmless: it is gone after the
    // step all the same.
    victim->setTransform(1, 1, 0);
    B2BodyDef def;
    def.def.type = b2_dynamicBody;
    made = world->createBody(def, nullptr);
    // The caller gets its record at once, but the library body behind it is missing until the step
    // is over.
    EXPECT_EQ(made->body(), nullptr);
    victim = nullptr;
  }
};

TEST_F(B2WorldTest, ChangesWhileLockedWaitForTheEndOfTheStep) {
  ContactActor a, b;
  auto first = box(&a, 5, 5);
  auto second = box(&b, 5.5f, 5);
  ChangingListener::world = world.get();
  ChangingListener::victim = second.get();
  B2ContactListener::s.preSolve = &ChangingListener::preSolve;
  world->step();
  EXPECT_EQ(second->body(), nullptr);
  EXPECT_EQ(a.contactCount, 0);  // the library ended the contact as the body went
  ASSERT_NE(ChangingListener::made, nullptr);
  EXPECT_NE(ChangingListener::made->body(), nullptr);
  // The first body and the one made in the callback; the victim has left the list.
  EXPECT_EQ(world->bodies().size(), 2u);
  // Empties the static so that this record does not outlive the test's world.
  ChangingListener::made.reset();
}

// Makes two joints from inside a contact callback, and destroys the second
// before its creation could run.
struct JoiningListener {
  static inline B2World* world = nullptr;
  static inline B2Body *a = nullptr, *b = nullptr;
  static inline B2JointPtr kept, dropped;
  // The first body's position as the builder saw it, which tells when the builder ran.
  static inline b2Vec2 seen{0, 0};
  static void preSolve(b2Contact&, const b2Manifold&) {
    if (!a) return;
    auto build = [](b2Body& bodyA, b2Body& bodyB) {
      seen = bodyA.GetPosition();
      auto def = std::make_shared<b2DistanceJointDef>();
      def->Initialize(&bodyA, &bodyB, bodyA.GetWorldCenter(), bodyB.GetWorldCenter());
      return std::shared_ptr<b2JointDef>(def);
    };
    kept = world->createJoint(build, *a, *b);
    dropped = world->createJoint(build, *a, *b);
    EXPECT_EQ(kept->joint, nullptr);
    // This joint is still waiting to be built, so destroying it must cancel the build rather than
    // remove a library joint.
    world->destroyJoint(*dropped);
    a = nullptr;
  }
};

TEST_F(B2WorldTest, AJointMadeWhileLockedIsBuiltAfterTheStepFromWhereTheBodiesAre) {
  ContactActor first, second;
  auto bodyA = box(&first, 5, 5);
  auto bodyB = box(&second, 5.5f, 5);
  JoiningListener::world = world.get();
  JoiningListener::a = bodyA.get();
  JoiningListener::b = bodyB.get();
  B2ContactListener::s.preSolve = &JoiningListener::preSolve;
  world->step();
  ASSERT_NE(JoiningListener::kept->joint, nullptr);
  // Gravity moves the body during the step, so a builder run inside the callback would have seen
  // an earlier position than this one.
  EXPECT_EQ(JoiningListener::seen, bodyA->body()->GetPosition());
  EXPECT_EQ(JoiningListener::dropped->joint, nullptr);
  EXPECT_EQ(JoiningListener::dropped->world(), nullptr);
  // The wrapper's list and the library's count must agree: the dropped joint has left no entry in
  // either.
  EXPECT_EQ(world->joints().size(), 1u);
  EXPECT_EQ(world->world().GetJointCount(), 1);

  // A joint goes with one of its bodies; its record learns of it.
  world->destroyBody(*bodyB);
  EXPECT_EQ(JoiningListener::kept->joint, nullptr);
  EXPECT_EQ(world->world().GetJointCount(), 0);
  world->destroyJoint(*JoiningListener::kept);  // its library joint is gone: nothing to destroy
  // The record leaves the list with this call even though its library joint went earlier, with the
  // body.
  EXPECT_TRUE(world->joints().empty());
  JoiningListener::kept.reset();
  JoiningListener::dropped.reset();
}

TEST_F(B2WorldTest, TheGroundBodyIsOneStaticBodyUntilItIsDestroyed) {
  B2Body& ground = world->groundBody();
  ASSERT_NE(ground.body(), nullptr);
  EXPECT_EQ(ground.body()->GetType(), b2_staticBody);
  EXPECT_EQ(ground.actor(), nullptr);
  // The first call makes the body and later ones return the same record, so the addresses match.
  EXPECT_EQ(&world->groundBody(), &ground);
  world->destroyBody(ground);
  // Asking again after the destruction makes a fresh body. The count of one shows that the old
  // record left the list; `ground` is not read any more.
  B2Body& again = world->groundBody();
  EXPECT_NE(again.body(), nullptr);
  EXPECT_EQ(world->bodies().size(), 1u);
}

TEST_F(B2WorldTest, NonFiniteValuesAreRefusedWithAText) {
  ContactActor actor;
  auto body = box(&actor, 5, 5);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(body->setTransform(nan, 0, 0), runtime::Error);
  EXPECT_THROW(body->setLinearVelocity(0, inf), runtime::Error);
  EXPECT_THROW(body->setSize(inf, 1), runtime::Error);
  EXPECT_THROW(body->setOrigin(0, nan), runtime::Error);
  EXPECT_THROW(world->setScreenBounds(0, 0, nan, 1), runtime::Error);
  B2BodyDef def;
  // Infinity stays infinity when narrowed to float, so the definition really carries a bad
  // position into createBody.
  def.def.position.Set(float(inf), 0);
  EXPECT_THROW(world->createBody(def, nullptr), runtime::Error);
  B2FixtureDef fixture;
  EXPECT_THROW(world->createFixture(*body, fixture), runtime::Error);  // no shape
  auto shape = std::make_shared<b2CircleShape>();
  // The shape itself is present this time, so the refusal has to come from looking at its
  // geometry.
  shape->m_radius = float(nan);
  fixture.setShape(shape);
  EXPECT_THROW(world->createFixture(*body, fixture), runtime::Error);
  world->step();
  EXPECT_EQ(body->body()->GetPosition().x, 5);  // nothing refused reached the body
  // The one fixture is the one box() made; neither refused definition added another.
  EXPECT_EQ(body->fixtures().size(), 1u);
}

}  // namespace
}  // namespace quorvel::physics::testing
