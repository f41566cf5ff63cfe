// An actor's region contacts changed by name with a contact read from its
// tables: added and removed under the contact's key, and a contact of
// another pair put there never reached once the library has ended it.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/Class.h"
#include "support/ActorTestEngine.h"
#include "support/ErrorText.h"

namespace region_contacts_by_name {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::Region;
using quorvel::models::RegionPtr;
using quorvel::models::ShapeList;
using runtime::Dynamic;

class RegionContactsByName : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    engine.world()->setScreenBounds(-1000, -1000, 1000, 1000);
    // Actors of group 3 touch one another.
    quorvel::models::GameModel::get();
    auto& table = quorvel::models::GameModel::collisionMap();
    table[3][3] = true;
  }
  // A 10 by 10 pixel actor centred on (x, y) pixels.
  ActorPtr actor(int32_t id, double x, double y) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = id;
    s.groupID = 3;
    s.x = x;
    s.y = y;
    s.width = 10;
    s.height = 10;
    auto a = Actor::create(s);
    engine.actors.push_back(a);
    return a;
  }
  // A region 40 by 40 pixels centred on (x, y) pixels.
  RegionPtr region(double x, double y) {
    auto box = std::make_shared<b2PolygonShape>();
    box->SetAsBox(2, 2);
    return Region::create(&engine, x, y, ShapeList{box}, nullptr);
  }
  void steps(int n = 2) {
    for (int i = 0; i < n; ++i) engine.world()->step();
  }
  // The first entry of a contact table by name.
  static Dynamic firstEntry(Actor& a, const char* table) {
    const Dynamic read = a.getField(table);
    EXPECT_FALSE(read.asIntMap().items.empty()) << table;
    return read.asIntMap().items.begin()->second;
  }
  static void callWith(Actor& a, const char* method, const Dynamic& contact) {
    const Dynamic args[] = {contact};
    a.callMethod(method, args);
  }
  static void moveTo(Actor& a, double xPixels, double yPixels) {
    a.core.body->setTransform(xPixels / 10, yPixels / 10, 0);
  }

  quorvel::test::ActorTestEngine engine;
};

TEST_F(RegionContactsByName, AContactReadByNameIsRemovedAndAddedUnderItsKey) {
  auto r = region(100, 100);
  auto a = actor(1, 100, 100);
  steps();
  ASSERT_TRUE(r->containsActor(a));
  const Dynamic contact = firstEntry(*a, "regionContacts");
  const auto view = contact.as<quorvel::physics::B2Contact>();
  ASSERT_NE(view, nullptr);
  const size_t held = a->regionContacts.size();
  b2Contact* raw = a->regionContacts.at(view->key());

  callWith(*a, "removeRegionContact", contact);
  EXPECT_EQ(a->regionContacts.size(), held - 1);
  EXPECT_EQ(a->regionContacts.count(view->key()), 0u);
  callWith(*a, "removeRegionContact", contact);  // no entry: nothing to remove
  EXPECT_EQ(a->regionContacts.size(), held - 1);
  callWith(*a, "addRegionContact", contact);
  ASSERT_EQ(a->regionContacts.size(), held);
  EXPECT_EQ(a->regionContacts.at(view->key()), raw);

  // Once the contact has ended it cannot be added again.
  moveTo(*a, 900, 900);
  steps();
  EXPECT_FALSE(r->containsActor(a));
  const std::string error = testing_support::errorOf([&] { callWith(*a, "addRegionContact", contact); });
  EXPECT_NE(error.find("Actor.addRegionContact: the contact has ended"), std::string::npos) << error;
  EXPECT_TRUE(a->regionContacts.empty());
}

TEST_F(RegionContactsByName, AContactOfAnotherPairIsNotReachedOnceItHasEnded) {
  auto r = region(100, 100);
  auto a = actor(1, 90, 90);    // inside the region
  auto b = actor(2, 500, 500);  // b and c touch far away
  auto c = actor(3, 505, 500);
  auto d = actor(4, -500, -500);  // enters the region later
  steps();
  ASSERT_TRUE(r->containsActor(a));
  ASSERT_EQ(b->contacts.size(), 1u);
  b2Contact* freed = b->contacts.begin()->second;
  // The contact of b and c, put in a's region contacts by name.
  const size_t held = a->regionContacts.size();
  callWith(*a, "addRegionContact", firstEntry(*b, "contacts"));
  ASSERT_EQ(a->regionContacts.size(), held + 1);

  // b and c part: the library frees their contact and hands its memory to
  // the next contact it makes, d's with the region.
  moveTo(*c, -900, 500);
  steps();
  moveTo(*d, 110, 110);
  steps();
  ASSERT_TRUE(r->containsActor(d));
  bool reused = false;
  for (const auto& [key, contact] : d->regionContacts) reused = reused || contact == freed;
  ASSERT_TRUE(reused) << "the library reuses the freed contact's memory";

  // a leaves: its entry for b and c now points at d's contact with the
  // region, which must not keep a inside.
  moveTo(*a, 900, 900);
  steps();
  EXPECT_FALSE(r->containsActor(a));
  EXPECT_TRUE(r->containsActor(d));
}

}  // namespace region_contacts_by_name
