// The contact listener's callbacks called by name on a contact read from an
// actor's tables: an end and a new begin move it through the tables and the
// region's membership, a contact the library may have freed is never
// reached, and the pre-solve hands the contact to the responses.
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/PhysicsFixture.h"
#include "kit/geom/Point.h"
#include "support/ErrorText.h"

namespace quorvel::physics::testing {
namespace listener_by_name {

using runtime::Dynamic;
using testing_support::errorOf;

class ListenerByName : public PhysicsTest {
 protected:
  Dynamic call(const char* callback, const Dynamic& contact, const Dynamic& second = Dynamic()) {
    const Dynamic args[] = {contact, second};
    return B2ContactListener::defaultListener()->callMethod(callback, args);
  }
  // The actor's one contact as its table reads by name.
  static Dynamic onlyContact(const ContactActor& actor, const ContactTable& table) {
    EXPECT_EQ(table.size(), 1u);
    const auto& [key, contact] = *table.begin();
    (void)actor;
    return Dynamic(std::make_shared<B2Contact>(contact, key));
  }
};

TEST_F(ListenerByName, AnEndAndANewBeginByNameMoveTheContactThroughBothTables) {
  ContactActor a, b;
  auto bodyA = box(&a, 0, 0);
  auto bodyB = box(&b, 0.5f, 0);
  world->step();
  ASSERT_EQ(a.contactCount, 1);
  const Dynamic contact = onlyContact(a, a.contacts);

  call("endContact", contact);
  EXPECT_EQ(a.contactCount, 0);
  EXPECT_EQ(b.contactCount, 0);
  EXPECT_TRUE(a.contacts.empty());
  EXPECT_TRUE(b.contacts.empty());
  call("endContact", contact);  // no key now: nothing to end
  EXPECT_EQ(a.contactCount, 0);
  world->step();
  EXPECT_TRUE(a.contacts.empty()) << "the library does not begin a contact that still touches";

  const ContactKey next = B2ContactListener::s.KEY_LOCK;
  call("beginContact", contact);
  EXPECT_EQ(a.contactCount, 1);
  EXPECT_EQ(b.contactCount, 1);
  EXPECT_TRUE(a.contacts.count(next));
  EXPECT_TRUE(b.contacts.count(next));
  EXPECT_EQ(B2ContactListener::s.KEY_LOCK, next + 1);

  // Begun again, its old key would stay in the tables after the library
  // frees it.
  const Dynamic begun = onlyContact(a, a.contacts);
  EXPECT_NE(errorOf([&] { call("beginContact", begun); }).find("has begun already"), std::string::npos);
  EXPECT_EQ(a.contactCount, 1);

  // The library's own end comes as usual.
  bodyB->setTransform(20, 0, 0);
  world->step();
  EXPECT_TRUE(a.contacts.empty());
  EXPECT_TRUE(b.contacts.empty());
}

TEST_F(ListenerByName, AContactTheLibraryHasEndedIsNeverReached) {
  ContactActor a, b;
  auto bodyA = box(&a, 0, 0);
  auto bodyB = box(&b, 0.5f, 0);
  world->step();
  const Dynamic contact = onlyContact(a, a.contacts);
  call("endContact", contact);
  // It stops touching in the library, which ends it and may free it.
  bodyB->setTransform(20, 0, 0);
  world->step();
  world->step();
  for (const char* callback : {"beginContact", "preSolve"})
    EXPECT_NE(errorOf([&] { call(callback, contact); }).find("the contact has ended"), std::string::npos) << callback;
  EXPECT_EQ(errorOf([&] { call("endContact", contact); }), "") << "an end of a contact without a key does nothing";
  EXPECT_TRUE(a.contacts.empty());
}

TEST_F(ListenerByName, ARegionPairEndedAndBegunByNameLeavesAndEntersTheRegion) {
  RecordingRegion region;
  ContactActor a;
  auto bodyR = box(&region, 0, 0, 0, -2);
  auto bodyA = box(&a, 0.5f, 0);
  world->step();
  ASSERT_EQ(region.added.size(), 1u);
  const Dynamic contact = onlyContact(a, a.regionContacts);
  call("endContact", contact);
  EXPECT_EQ(region.removed, std::vector<ContactActor*>{&a});
  EXPECT_TRUE(a.regionContacts.empty());
  call("beginContact", contact);
  EXPECT_EQ(region.added, (std::vector<ContactActor*>{&a, &a}));
  EXPECT_EQ(a.regionContacts.size(), 1u);
  EXPECT_TRUE(a.contacts.empty());
}

b2Contact* solved = nullptr;
void noteSolved(b2Contact& contact, const b2Manifold&) {
  solved = &contact;
  contact.SetEnabled(false);
}

TEST_F(ListenerByName, PreSolveByNameHandsTheContactToTheResponsesAndPostSolveDoesNothing) {
  ContactActor a, b;
  auto bodyA = box(&a, 0, 0);
  auto bodyB = box(&b, 0.5f, 0);
  B2ContactListener::s.preSolve = nullptr;
  world->step();
  const auto [key, raw] = *a.contacts.begin();
  const Dynamic contact = onlyContact(a, a.contacts);
  ASSERT_TRUE(raw->IsEnabled());

  B2ContactListener::s.preSolve = &noteSolved;
  solved = nullptr;
  call("preSolve", contact, Dynamic());  // the old manifold is not read
  EXPECT_EQ(solved, raw);
  EXPECT_FALSE(raw->IsEnabled());

  raw->SetEnabled(true);
  EXPECT_TRUE(call("postSolve", contact, Dynamic(1.5)).isNull());
  EXPECT_TRUE(raw->IsEnabled());
  EXPECT_EQ(a.contactCount, 1);
}

}  // namespace listener_by_name
}  // namespace quorvel::physics::testing
