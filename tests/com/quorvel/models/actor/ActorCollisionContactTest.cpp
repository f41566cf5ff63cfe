// The contact step of actors with bodies in a real world: records made at
// a contact's first step and refreshed after, the sides and kinds, sensors,
// points on an axis, and delivery between actors that handle collisions.
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2World.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::actor::Collision;
using quorvel::models::actor::CollisionPoint;

class ActorCollisionContact : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    engine.world()->setScreenBounds(-1000, -1000, 1000, 1000);
  }
  void TearDown() override {
    // An actor and its collision records hold each other until the actor
    // is destroyed, as the engine's clean-up does.
    for (const auto& a : engine.actors) a->destroy();
    Collision::resetStatics();
    Actor::lastCollided = nullptr;  // an actor of this test's world
    GameDataTest::TearDown();
  }
  ActorPtr make(int32_t id, double x, double y, double w, double h, bool stationary, bool sensor = false) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = id;
    s.groupID = 3;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.isStationary = stationary;
    s.isSensor = sensor;
    s.physicsMode = Actor::NORMAL_PHYSICS;
    auto a = Actor::create(s);
    a->core.handlesCollisions = true;
    engine.actors.push_back(a);
    letGroupsCollide();
    return a;
  }
  // Building an actor reads the game's tables, so the groups are made to
  // collide once it exists.
  static void letGroupsCollide() { quorvel::models::GameModel::collisionMap().assign(4, std::vector<bool>(4, true)); }
  // A 20 by 20 box resting on a wide floor under gravity.
  void resting(bool sensor = false) {
    engine.world()->world().SetGravity(b2Vec2(0, 10));
    floor = make(1, -100, 100, 200, 20, true);
    box = make(2, 0, 80, 20, 20, false, sensor);
  }
  // A solid box falling onto a sensor floor: the contact has no points.
  void onSensorFloor() {
    engine.world()->world().SetGravity(b2Vec2(0, 10));
    floor = make(1, -100, 100, 200, 20, true, /*sensor=*/true);
    box = make(2, 0, 80, 20, 20, false);
  }
  // The box slides along the floor for `steps` contact steps, so that each
  // has other points.
  void slide(int steps) {
    for (int i = 0; i < steps; ++i) {
      box->libraryBody()->SetLinearVelocity(b2Vec2(20, 0));
      engine.world()->step();
      box->handleCollisions();
    }
  }
  std::shared_ptr<Collision> only(const Actor& a) {
    EXPECT_EQ(a.collisions.size(), 1u);
    EXPECT_EQ(a.collisionsCount, 1);
    if (a.collisions.empty()) return nullptr;
    return std::dynamic_pointer_cast<Collision>(a.collisions.begin()->second);
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
  ActorPtr floor, box;
};

TEST_F(ActorCollisionContact, ARestingContactKeepsItsFirstSidesWhileItsPointsFollowTheCurrentStep) {
  resting();
  engine.world()->step();
  ASSERT_EQ(box->contactCount, 1);
  box->handleCollisions();
  auto first = only(*box);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->thisFromBottom);
  EXPECT_FALSE(first->thisFromTop || first->thisFromLeft || first->thisFromRight);
  EXPECT_TRUE(first->otherFromTop);
  EXPECT_FALSE(first->otherFromBottom || first->otherFromLeft || first->otherFromRight);
  EXPECT_TRUE(first->thisCollidedWithActor && first->otherCollidedWithActor);
  EXPECT_FALSE(first->thisCollidedWithSensor || first->thisCollidedWithTile || first->thisCollidedWithTerrain);
  EXPECT_EQ(first->thisActor.get(), box.get());
  EXPECT_EQ(first->otherActor.get(), floor.get());
  // A side the first step did not see is kept as it is: no later step rewrites sides.
  first->thisFromLeft = true;

  for (int i = 0; i < 60; ++i) {
    engine.world()->step();
    box->handleCollisions();
    auto now = only(*box);
    ASSERT_EQ(now, first) << "one record for the whole contact";
    EXPECT_TRUE(now->thisFromBottom);
    EXPECT_TRUE(now->thisFromLeft);
    auto& points = now->points().asArray().items;
    ASSERT_FALSE(points.empty()) << "step " << i;
    b2WorldManifold expected;
    auto* contact = box->contacts.begin()->second;
    contact->GetWorldManifold(&expected);
    ASSERT_EQ(int32_t(points.size()), contact->GetManifold()->pointCount);
    for (size_t p = 0; p < points.size(); ++p) {
      auto point = std::dynamic_pointer_cast<CollisionPoint>(points[p].asObject());
      ASSERT_TRUE(point);
      EXPECT_DOUBLE_EQ(point->x, expected.points[p].x);
      EXPECT_DOUBLE_EQ(point->y, expected.points[p].y);
      EXPECT_DOUBLE_EQ(point->normalY, expected.normal.y);
    }
  }
  EXPECT_TRUE(floor->collisions.empty()) << "the floor never ran its contact step";
}

TEST_F(ActorCollisionContact, EachSideSeesItselfHitFromItsOwnSide) {
  resting();
  engine.world()->step();
  floor->handleCollisions();
  auto record = only(*floor);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->thisFromTop);
  EXPECT_FALSE(record->thisFromBottom || record->thisFromLeft || record->thisFromRight);
  EXPECT_TRUE(record->otherFromBottom);
  EXPECT_EQ(record->thisActor.get(), floor.get());
}

TEST_F(ActorCollisionContact, ASensorReportsWhatItTouchedButNoPointsOrSides) {
  resting(/*sensor=*/true);
  engine.world()->step();
  ASSERT_EQ(box->contactCount, 1);
  box->handleCollisions();
  auto record = only(*box);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->points().asArray().items.empty());
  EXPECT_FALSE(record->thisFromBottom || record->thisFromTop || record->thisFromLeft || record->thisFromRight);
  EXPECT_FALSE(record->otherFromBottom || record->otherFromTop || record->otherFromLeft || record->otherFromRight);
  EXPECT_TRUE(record->thisCollidedWithActor);
  EXPECT_TRUE(record->otherCollidedWithSensor);
  EXPECT_FALSE(record->thisCollidedWithSensor);
}

TEST_F(ActorCollisionContact, PointsLyingOnAnAxisGiveNoPointAndNoSide) {
  // Faces meeting exactly at y = 0, without gravity: every contact point
  // has y == 0, which the record does not take as a point.
  // A body is placed by its centre.
  floor = make(1, -100, 10, 200, 20, true);
  box = make(2, -10, -10, 20, 20, false);
  // The step pushes the skins of the two shapes apart; the box is put back
  // where the faces meet, and the contact's points follow the bodies.
  const b2Vec2 start = box->core.body->body()->GetPosition();
  engine.world()->step();
  box->core.body->body()->SetTransform(start, 0);
  ASSERT_EQ(box->contactCount, 1);
  b2WorldManifold wm;
  box->contacts.begin()->second->GetWorldManifold(&wm);
  ASSERT_GT(box->contacts.begin()->second->GetManifold()->pointCount, 0);
  ASSERT_EQ(wm.points[0].y, 0.0f) << "the placement must put the points on the axis";
  box->handleCollisions();
  auto record = only(*box);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->points().asArray().items.empty());
  EXPECT_FALSE(record->thisFromBottom || record->thisFromTop || record->thisFromLeft || record->thisFromRight);
  EXPECT_FALSE(record->thisCollidedWithActor) << "kinds come with a point";
}

TEST_F(ActorCollisionContact, StaleSlotsOfTheSharedManifoldAreNeverRead) {
  // A box touching a sensor floor: the contact has no points, so filling
  // the shared manifold leaves what an earlier contact put there.
  onSensorFloor();
  engine.world()->step();
  ASSERT_EQ(box->contactCount, 1);
  ASSERT_EQ(box->contacts.begin()->second->GetManifold()->pointCount, 0);
  for (auto& p : Actor::manifold.points) p.Set(12, 34);
  Actor::manifold.normal.Set(0, 1);
  box->handleCollisions();
  auto record = only(*box);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->points().asArray().items.empty());
  EXPECT_FALSE(record->thisFromBottom || record->thisFromTop || record->thisFromLeft || record->thisFromRight);
}

TEST_F(ActorCollisionContact, TheSolidSideOfASensorContactLearnsWhatItTouchedButNotWhere) {
  onSensorFloor();
  engine.world()->step();
  ASSERT_EQ(box->contactCount, 1);
  box->handleCollisions();
  auto record = only(*box);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->points().asArray().items.empty());
  EXPECT_FALSE(record->thisFromBottom || record->thisFromTop || record->thisFromLeft || record->thisFromRight);
  EXPECT_TRUE(record->thisCollidedWithActor);
  EXPECT_TRUE(record->thisCollidedWithSensor);
  EXPECT_FALSE(record->otherCollidedWithSensor);
}

TEST_F(ActorCollisionContact, ARecordIsNotHandedOnOnceAListenerRecycledKilledOrEndedItsContact) {
  struct Case {
    const char* what;
    std::function<void(Actor& self, Actor& other)> act;
  };
  const Case cases[] = {
      {"itself recycled", [](Actor& self, Actor&) { self.recycled = true; }},
      {"the other recycled", [](Actor&, Actor& other) { other.recycled = true; }},
      {"itself killed", [](Actor& self, Actor&) { self.core.dead = true; }},
      {"the contact ended",
       [](Actor& self, Actor&) {
         const auto [key, contact] = *self.contacts.begin();
         self.removeContact(key, contact);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& a : engine.actors) a->destroy();
    engine.actors.clear();
    engine.handled.clear();
    resting();
    engine.world()->step();
    ASSERT_EQ(box->contactCount, 1);
    int heard = 0;
    box->listeners.collisionListeners.asArray().items.push_back(runtime::Dynamic::function([&](runtime::Args) {
      ++heard;
      c.act(*box, *floor);
      return runtime::Dynamic();
    }));
    box->handleCollisions();
    EXPECT_EQ(heard, 1) << "the actor's own listener hears the record";
    EXPECT_TRUE(engine.handled.empty()) << "the engine's listeners never get the stale record";
    box->recycled = box->core.dead = floor->recycled = false;
  }
}

// A listener may keep a record's points, or their list, from one step to
// the next: what it kept stays as it was, while the record gets the points
// of each new step.
TEST_F(ActorCollisionContact, PointsAListenerKeptStayAsTheyWereWhileTheRecordMovesOn) {
  struct Case {
    const char* what;
    bool keepList;
  };
  for (const Case& c : {Case{"the list", true}, Case{"one point", false}}) {
    SCOPED_TRACE(c.what);
    for (const auto& a : engine.actors) a->destroy();
    engine.actors.clear();
    resting();
    engine.world()->step();
    runtime::Dynamic keptList;
    std::shared_ptr<CollisionPoint> keptPoint;
    double keptX = 0;
    box->listeners.collisionListeners.asArray().items.push_back(runtime::Dynamic::function([&](runtime::Args args) {
      if (!keptPoint) {
        const auto record = args[0].as<Collision>();
        if (c.keepList) keptList = record->points();
        keptPoint = record->points().at(0).as<CollisionPoint>();
        keptX = keptPoint->x;
      }
      return runtime::Dynamic();
    }));
    box->handleCollisions();
    ASSERT_TRUE(keptPoint);
    // The box slides along the floor, so every step has other points.
    slide(3);
    const auto record = only(*box);
    ASSERT_TRUE(record);
    ASSERT_FALSE(record->points().asArray().items.empty());
    const auto now = record->points().at(0).as<CollisionPoint>();
    EXPECT_NE(now, keptPoint) << "a point kept elsewhere is not written again";
    EXPECT_NE(now->x, keptX) << "the record has the current step's points";
    EXPECT_EQ(keptPoint->x, keptX) << "the kept point is as it was";
    if (c.keepList) {
      EXPECT_NE(record->points().identity(), keptList.identity()) << "a list kept elsewhere is not refilled";
      ASSERT_GE(keptList.length(), 1u);
      EXPECT_EQ(keptList.at(0).as<CollisionPoint>(), keptPoint);
    }
  }
}

// A record's points are where the contact was at the step that handled it:
// read after the world has moved on (the box sliding), they have not moved.
TEST_F(ActorCollisionContact, PointsReadAfterTheWorldMovedOnAreThoseOfTheStepThatHandledTheRecord) {
  resting();
  slide(3);
  const auto record = only(*box);
  ASSERT_TRUE(record);
  b2Contact* contact = box->contacts.begin()->second;
  b2WorldManifold handled;
  contact->GetWorldManifold(&handled);
  const int32_t count = contact->GetManifold()->pointCount;
  ASSERT_GT(count, 0);
  box->libraryBody()->SetLinearVelocity(b2Vec2(20, 0));
  engine.world()->step();
  b2WorldManifold moved;
  contact->GetWorldManifold(&moved);
  ASSERT_NE(moved.points[0].x, handled.points[0].x) << "the box slides on";
  const runtime::Dynamic points = record->getField("points");
  ASSERT_EQ(int32_t(points.length()), count);
  for (int32_t p = 0; p < count; ++p) {
    const auto point = points.at(size_t(p)).as<CollisionPoint>();
    EXPECT_DOUBLE_EQ(point->x, handled.points[p].x);
    EXPECT_DOUBLE_EQ(point->y, handled.points[p].y);
    EXPECT_DOUBLE_EQ(point->normalX, handled.normal.x);
    EXPECT_DOUBLE_EQ(point->normalY, handled.normal.y);
  }
}

// Scripts can read the shared manifold: after a contact step it holds what
// filling it from each of the actor's contacts in turn leaves, a box on one
// floor or across two.
TEST_F(ActorCollisionContact, TheSharedManifoldEndsAsFilledFromEachContactInTurn) {
  for (const bool across : {false, true}) {
    SCOPED_TRACE(across ? "across two floors" : "on one floor");
    for (const auto& a : engine.actors) a->destroy();
    engine.actors.clear();
    engine.world()->world().SetGravity(b2Vec2(0, 10));
    floor = make(1, -100, 100, 200, 20, true);
    make(3, across ? 100 : 1000, 100, 200, 20, true);
    box = make(2, 0, 80, 300, 20, false);
    for (int i = 0; i < 60 && box->contactCount < (across ? 2 : 1); ++i) engine.world()->step();
    for (int i = 0; i < 5; ++i) {
      engine.world()->step();
      Actor::manifold = b2WorldManifold{};
      b2WorldManifold expected{};
      for (const auto& [key, contact] : box->contacts)
        if (contact) contact->GetWorldManifold(&expected);
      box->handleCollisions();
      ASSERT_EQ(box->contactCount, across ? 2 : 1);
      EXPECT_EQ(Actor::manifold.normal.x, expected.normal.x);
      EXPECT_EQ(Actor::manifold.normal.y, expected.normal.y);
      for (int p = 0; p < b2_maxManifoldPoints; ++p) {
        EXPECT_EQ(Actor::manifold.points[p].x, expected.points[p].x) << p;
        EXPECT_EQ(Actor::manifold.points[p].y, expected.points[p].y) << p;
        EXPECT_EQ(Actor::manifold.separations[p], expected.separations[p]) << p;
      }
    }
  }
}

// A value that is not a collision record, put under a contact's key, is
// passed over, and the shared manifold is not filled from that contact.
TEST_F(ActorCollisionContact, AContactWhoseRecordIsNotACollisionLeavesTheSharedManifold) {
  resting();
  engine.world()->step();
  box->handleCollisions();
  ASSERT_EQ(box->collisions.size(), 1u);
  const auto key = box->collisions.begin()->first;
  box->collisions.insert_or_assign(key, std::make_shared<CollisionPoint>(1, 2, 3, 4));
  engine.world()->step();
  Actor::manifold = b2WorldManifold{};
  box->handleCollisions();
  EXPECT_EQ(Actor::manifold.normal.x, 0);
  EXPECT_EQ(Actor::manifold.normal.y, 0);
  EXPECT_EQ(Actor::manifold.points[0].x, 0);
}

// A list a script put in the record is what the record shows until the next
// contact step, which brings that step's points (read here by name, as
// scripts read them) and leaves the script's list as it was.
TEST_F(ActorCollisionContact, PointsAScriptSetLastUntilTheNextStep) {
  resting();
  engine.world()->step();
  box->handleCollisions();
  const auto record = only(*box);
  ASSERT_TRUE(record);
  auto own = runtime::Dynamic::array();
  own.asArray().items.push_back(runtime::Dynamic(std::make_shared<CollisionPoint>(1, 2, 3, 4)));
  record->setField("points", own);
  EXPECT_EQ(record->getField("points").identity(), own.identity());
  engine.world()->step();
  box->handleCollisions();
  const runtime::Dynamic now = record->getField("points");
  EXPECT_NE(now.identity(), own.identity());
  ASSERT_GE(now.length(), 1u);
  b2WorldManifold expected;
  box->contacts.begin()->second->GetWorldManifold(&expected);
  EXPECT_DOUBLE_EQ(now.at(0).as<CollisionPoint>()->x, expected.points[0].x);
  ASSERT_EQ(own.length(), 1u);
  EXPECT_EQ(own.at(0).as<CollisionPoint>()->x, 1);
}

// A listener may run its actor's contact step again (scripts reach it by
// name): the inner walk delivers what the table holds by then (here a
// record more, put in by hand), and the outer one then goes on with the
// records it had left.
TEST_F(ActorCollisionContact, AContactStepRunFromAListenerLeavesTheOuterWalkWhole) {
  resting();
  make(3, 0, 60, 20, 20, false);  // a second box on top of the first
  for (int i = 0; i < 5 && box->contactCount < 2; ++i) engine.world()->step();
  ASSERT_EQ(box->contactCount, 2);
  auto added = std::make_shared<Collision>();
  added->thisActor = box;
  added->otherActor = floor;
  struct Heard {
    int depth;
    const Collision* record;
  };
  std::vector<Heard> heard;
  int depth = 0;
  box->listeners.collisionListeners.asArray().items.push_back(runtime::Dynamic::function([&](runtime::Args args) {
    heard.push_back({depth, args[0].as<Collision>().get()});
    if (heard.size() == 1) {
      box->collisions.insert_or_assign(99, added);
      ++box->collisionsCount;
      ++depth;
      box->handleCollisions();
      --depth;
    }
    return runtime::Dynamic();
  }));
  box->handleCollisions();
  ASSERT_EQ(heard.size(), 5u);
  std::vector<int> depths;
  for (const auto& h : heard) depths.push_back(h.depth);
  EXPECT_EQ(depths, std::vector<int>({0, 1, 1, 1, 0}));
  const Collision* first = heard[0].record;
  const Collision* second = heard[2].record;
  EXPECT_NE(first, second);
  EXPECT_EQ(heard[1].record, first) << "the inner walk starts from the first record";
  EXPECT_EQ(heard[3].record, added.get()) << "and reaches the one added";
  EXPECT_EQ(heard[4].record, second) << "the outer walk goes on with its own second record";
  EXPECT_EQ(engine.handled.size(), 5u);
}

TEST_F(ActorCollisionContact, CollisionListenersFollowTheOneWalkAndAFailingOneStopsNoOther) {
  resting();
  engine.world()->step();
  std::vector<std::string> calls;
  auto& list = box->listeners.collisionListeners.asArray().items;
  runtime::Dynamic second = runtime::Dynamic::function([&](runtime::Args) {
    calls.push_back("second");
    return runtime::Dynamic();
  });
  list.push_back(runtime::Dynamic::function([&](runtime::Args) -> runtime::Dynamic {
    calls.push_back("first");
    // A listener removed during the walk does not run in it.
    auto& items = box->listeners.collisionListeners.asArray().items;
    items.erase(std::remove(items.begin(), items.end(), second), items.end());
    runtime::throwText("collision listener failed");
  }));
  list.push_back(second);
  list.push_back(runtime::Dynamic::function([&](runtime::Args) {
    calls.push_back("third");
    return runtime::Dynamic();
  }));
  box->handleCollisions();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(traces.contains("collision listener failed"));
  EXPECT_EQ(engine.handled.size(), 1u) << "the engine still gets the record";
}

TEST_F(ActorCollisionContact, RecordsAreDeliveredOnlyWhenBothActorsHandleCollisions) {
  struct Case {
    bool self, other, delivered;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.self << c.other);
    engine.handled.clear();
    engine.actors.clear();
    Actor::lastCollided = nullptr;
    quorvel::test::ActorTestEngine fresh;
    // Each case in a world of its own.
    auto make2 = [&](int32_t id, double x, double y, bool st) {
      ActorSetup s;
      s.engine = &fresh;
      s.ID = id;
      s.groupID = 3;
      s.x = x;
      s.y = y;
      s.width = st ? 200 : 20;
      s.height = 20;
      s.isStationary = st;
      s.physicsMode = Actor::NORMAL_PHYSICS;
      return Actor::create(s);
    };
    fresh.world()->setScreenBounds(-1000, -1000, 1000, 1000);
    fresh.world()->world().SetGravity(b2Vec2(0, 10));
    auto f = make2(1, -100, 100, true);
    auto b = make2(2, 0, 80, false);
    letGroupsCollide();
    b->core.handlesCollisions = c.self;
    f->core.handlesCollisions = c.other;
    fresh.world()->step();
    b->handleCollisions();
    ASSERT_EQ(b->collisions.size(), 1u) << "the record is made either way";
    EXPECT_EQ(fresh.handled.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(fresh.handled[0].actor, b.get());
      EXPECT_EQ(Actor::lastCollided, f);
    }
    Actor::lastCollided = nullptr;
    f->destroy();
    b->destroy();
  }
}

TEST_F(ActorCollisionContact, AnEndedContactTakesItsRecordWithItAndASecondEndChangesNothing) {
  resting();
  engine.world()->step();
  box->handleCollisions();
  ASSERT_EQ(box->collisionsCount, 1);
  const auto key = box->contacts.begin()->first;
  auto* contact = box->contacts.begin()->second;
  box->removeContact(key, contact);
  EXPECT_TRUE(box->contacts.empty());
  EXPECT_TRUE(box->collisions.empty());
  EXPECT_EQ(box->contactCount, 0);
  EXPECT_EQ(box->collisionsCount, 0);
  box->removeContact(key, contact);
  EXPECT_EQ(box->contactCount, 0);
  EXPECT_EQ(box->collisionsCount, 0);
}

}  // namespace
