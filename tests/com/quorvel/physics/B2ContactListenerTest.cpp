#include "com/quorvel/physics/B2ContactListener.h"

#include <set>
#include <vector>

#include "com/quorvel/physics/PhysicsFixture.h"

namespace quorvel::physics::testing {
namespace {

using B2ContactListenerTest = PhysicsTest;

TEST_F(B2ContactListenerTest, OrdinaryPairFillsAndEmptiesBothTables) {
  ContactActor a, b;
  auto bodyA = box(&a, 0, 0);
  auto bodyB = box(&b, 0.5f, 0);
  const ContactKey first = B2ContactListener::s.KEY_LOCK;
  world->step();
  ASSERT_EQ(a.contactCount, 1);
  ASSERT_EQ(b.contactCount, 1);
  ASSERT_TRUE(a.contacts.count(first));
  ASSERT_TRUE(b.contacts.count(first));
  EXPECT_EQ(B2ContactListener::s.KEY_LOCK, first + 1);
  // The actor update's record under the same key goes with the contact.
  a.collisions[first] = std::make_shared<runtime::Object>();
  a.collisionsCount = 1;

  bodyB->setTransform(20, 0, 0);
  world->step();
  EXPECT_EQ(a.contactCount, 0);
  EXPECT_EQ(b.contactCount, 0);
  EXPECT_TRUE(a.contacts.empty());
  EXPECT_TRUE(a.collisions.empty());
  EXPECT_EQ(a.collisionsCount, 0);
  EXPECT_EQ(world->listener().keyedContacts(), 0u);
}

// An actor that notes each call the listener makes of it.
struct NotingActor : ContactActor {
  void addContact(ContactKey key, b2Contact* contact) override {
    began.push_back(key);
    ContactActor::addContact(key, contact);
  }
  void removeContact(ContactKey key, b2Contact* contact) override {
    ended.push_back(key);
    ContactActor::removeContact(key, contact);
  }
  std::vector<ContactKey> began, ended;
};

TEST_F(B2ContactListenerTest, TheListenerGoesThroughTheActorsOwnContactCalls) {
  NotingActor a, b;
  auto bodyA = box(&a, 0, 0);
  auto bodyB = box(&b, 0.5f, 0);
  const ContactKey first = B2ContactListener::s.KEY_LOCK;
  world->step();
  EXPECT_EQ(a.began, std::vector<ContactKey>{first});
  EXPECT_EQ(b.began, std::vector<ContactKey>{first});
  bodyB->setTransform(20, 0, 0);
  world->step();
  EXPECT_EQ(a.ended, std::vector<ContactKey>{first});
  EXPECT_EQ(b.ended, std::vector<ContactKey>{first});
  EXPECT_EQ(a.contactCount, 0);
}

TEST_F(B2ContactListenerTest, KeysNeverRepeatAcrossWorlds) {
  std::set<ContactKey> seen;
  for (int scene = 0; scene < 3; ++scene) {
    world = std::make_shared<B2World>(0.0, 0.0);
    world->setScreenBounds(-100, -100, 100, 100);
    ContactActor a, b, c;
    auto bodyA = box(&a, 0, 0);
    auto bodyB = box(&b, 0.5f, 0);
    auto bodyC = box(&c, 0, 0.5f);
    world->step();
    for (auto& [key, contact] : a.contacts) EXPECT_TRUE(seen.insert(key).second) << key;
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(B2ContactListenerTest, WorldsShareTheListenerAndAWorldThatGoesTakesOnlyItsOwnKeys) {
  ContactActor a, b;
  auto bodyA = box(&a, 0, 0);
  auto bodyB = box(&b, 0.5f, 0);
  world->step();
  ASSERT_EQ(a.contactCount, 1);
  const size_t ours = world->listener().keyedContacts();
  {
    std::shared_ptr<B2World> previous = world;
    world = std::make_shared<B2World>(0.0, 0.0);  // box() builds in it
    world->setScreenBounds(-100, -100, 100, 100);
    EXPECT_EQ(&world->listener(), &previous->listener());
    EXPECT_EQ(&world->listener(), B2ContactListener::defaultListener().get());
    ContactActor c, d;
    auto bodyC = box(&c, 0, 0);
    auto bodyD = box(&d, 0.5f, 0);
    world->step();
    ASSERT_EQ(c.contactCount, 1);
    EXPECT_EQ(previous->listener().keyedContacts(), ours + 1);
    world = previous;  // the other world goes, its bodies left behind
  }
  EXPECT_EQ(world->listener().keyedContacts(), ours);
  // This world's contact still has its key, and ends as usual.
  bodyB->setTransform(20, 0, 0);
  world->step();
  EXPECT_EQ(a.contactCount, 0);
  EXPECT_EQ(b.contactCount, 0);
  EXPECT_EQ(world->listener().keyedContacts(), ours - 1);
}

TEST_F(B2ContactListenerTest, EndingTwiceChangesNothingTheSecondTime) {
  ContactActor a, b;
  auto bodyA = box(&a, 0, 0);
  auto bodyB = box(&b, 0.5f, 0);
  world->step();
  ASSERT_EQ(a.contactCount, 1);
  // By hand, as recycling does; then the library ends it again when the body goes.
  world->endContacts(*bodyA);
  EXPECT_EQ(a.contactCount, 0);
  EXPECT_EQ(b.contactCount, 0);
  b.contacts[999] = nullptr;  // an unrelated entry that must survive
  b.contactCount = 1;
  world->destroyBody(*bodyA);
  EXPECT_EQ(b.contactCount, 1);
  EXPECT_EQ(b.contacts.size(), 1u);
}

TEST_F(B2ContactListenerTest, ActorLeavesRegionOnItsLastContact) {
  RecordingRegion region;
  ContactActor actor;
  actor.ID = 7;
  auto regionBody = box(&region, 0, 0, 2, -2, -1000, 2, 2);
  regionBody->body()->GetFixtureList()->SetSensor(true);
  // Two fixtures on the actor, both inside the region: two contacts.
  auto body = box(&actor, 0, 0);
  addBox(*body, -1000, 0.5f, 0.5f, 1, 0);
  world->step();
  ASSERT_EQ(region.added.size(), 2u);  // once per contact; the region ignores the repeat
  EXPECT_EQ(actor.regionContacts.size(), 2u);
  EXPECT_EQ(actor.contactCount, 0);
  EXPECT_TRUE(actor.contacts.empty());

  // The first fixture leaves: still inside through the second.
  world->destroyFixture(*body->fixtures().front());
  EXPECT_TRUE(region.removed.empty());
  world->destroyFixture(*body->fixtures().front());
  ASSERT_EQ(region.removed.size(), 1u);
  EXPECT_EQ(region.removed[0], &actor);
}

TEST_F(B2ContactListenerTest, RecycledActorLeavesAtItsFirstEndedContact) {
  RecordingRegion region;
  ContactActor actor;
  auto regionBody = box(&region, 0, 0, 2, -2, -1000, 2, 2);
  auto body = box(&actor, 0, 0);
  addBox(*body, -1000, 0.5f, 0.5f, 1, 0);
  // A third fixture far away overlaps nothing: its contact never begins.
  world->step();
  ASSERT_EQ(actor.regionContacts.size(), 2u);
  actor.recycled = true;
  world->endContacts(*body);
  // The first end removes the actor; the second is a region pair again.
  ASSERT_GE(region.removed.size(), 1u);
  EXPECT_EQ(region.removed[0], &actor);
  EXPECT_TRUE(actor.regionContacts.empty());
}

TEST_F(B2ContactListenerTest, RegionsWithRegionsAndTerrainAreOrdinaryPairs) {
  RecordingRegion one, two;
  ContactActor terrain(ContactActor::Kind::Terrain);
  auto bodyOne = box(&one, 0, 0, 2, -2);
  auto bodyTwo = box(&two, 0.5f, 0, 2, -2);
  auto bodyTerrain = box(&terrain, 0, 0.5f, 2, 0);
  world->step();
  EXPECT_TRUE(one.added.empty());
  EXPECT_TRUE(two.added.empty());
  EXPECT_EQ(one.contactCount, 2);
  EXPECT_EQ(terrain.contactCount, 2);  // it touches both regions
  EXPECT_TRUE(terrain.regionContacts.empty());
}

// Stands in for Collision.preSolve with one "sensor" response: groups 0 and 3.
void sensorFor0And3(b2Contact& contact, const b2Manifold&) {
  const int32_t a = B2Body::of(contact.GetFixtureA()->GetBody())->groupID;
  const int32_t b = B2Body::of(contact.GetFixtureB()->GetBody())->groupID;
  if ((a == 0 && b == 3) || (a == 3 && b == 0)) contact.SetEnabled(false);
}

TEST_F(B2ContactListenerTest, SensorResponseLetsBodiesPassYetReportsTheContact) {
  B2ContactListener::s.preSolve = &sensorFor0And3;
  ContactActor wall, ghost, ball;
  box(&wall, 0, 0, 0, 0, -1000, 0.5f, 5);
  auto passing = box(&ghost, -3, 0, 2, 3);
  auto blocked = box(&ball, -3, 20, 2, 2);
  box(&wall, 0, 20, 0, 0, -1000, 0.5f, 5);
  passing->setLinearVelocity(20, 0);
  blocked->setLinearVelocity(20, 0);
  int touchedSteps = 0;
  for (int i = 0; i < 60; ++i) {
    world->step();
    if (ghost.contactCount > 0) ++touchedSteps;
  }
  EXPECT_GT(passing->body()->GetPosition().x, 3.0f);  // went through
  EXPECT_GT(touchedSteps, 0);                         // yet the contact began...
  EXPECT_EQ(ghost.contactCount, 0);                   // ...and ended
  EXPECT_LT(blocked->body()->GetPosition().x, 0.0f);  // group 2 is stopped by the wall
}

}  // namespace
}  // namespace quorvel::physics::testing
