// Collision records: the pool, the mirror view, the checked writes by name,
// and the "sensor" response on real physics contacts.
#include "com/quorvel/models/actor/Collision.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <utility>

#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/PhysicsFixture.h"
#include "com/quorvel/physics/collision/Mask.h"

namespace {

using quorvel::models::actor::ActorType;
using quorvel::models::actor::Collision;
using quorvel::models::actor::CollisionPoint;
using quorvel::models::actor::CollisionPtr;
using quorvel::models::actor::Group;
using runtime::Dynamic;

// The pool and the response table are static, so they are reset on both sides of a test: before,
// for a known empty pool, and after, so that no record or response reaches another suite.
class CollisionTest : public ::testing::Test {
 protected:
  void SetUp() override { Collision::resetStatics(); }
  void TearDown() override { Collision::resetStatics(); }
};

// Appends to the record's own list in place, so every record sharing that list sees the new point.
// Only x varies, to tell points apart.
void addPoint(Collision& record, double x) {
  record.points().asArray().items.emplace_back(std::make_shared<CollisionPoint>(x, 2, 0, -1));
}

// A record with every field away from its cleared value.
CollisionPtr filled() {
  // Covers each kind of field: flags, actors, a mask, a group number, the rectangle and one point.
  // The shapes, otherActor, actorB, maskB and groupB are not set here; the test of the swapped
  // pair adds them.
  auto record = std::make_shared<Collision>();
  record->thisFromTop = record->otherCollidedWithTerrain = record->useBounds = record->remove = true;
  record->solidCollision = true;
  record->thisActor = std::make_shared<Group>(1, "this");
  record->actorA = std::make_shared<Group>(2, "a");
  record->maskA = std::make_shared<quorvel::physics::collision::Mask>();
  record->groupA = 4;
  record->bounds->setTo(1, 2, 3, 4);
  addPoint(*record, 1);
  return record;
}

// The rectangle must still exist, only zeroed; a leftover 1, 2, 3, 4 from filled() would add up to
// 10. A failed ASSERT leaves this helper alone, and the calling test goes on.
void expectCleared(Collision& record) {
  EXPECT_TRUE(record.points().asArray().items.empty());
  EXPECT_FALSE(record.thisFromTop || record.otherCollidedWithTerrain || record.useBounds || record.remove ||
               record.solidCollision);
  EXPECT_EQ(record.thisActor, nullptr);
  EXPECT_EQ(record.actorA, nullptr);
  EXPECT_EQ(record.maskA, nullptr);
  ASSERT_NE(record.bounds, nullptr);
  EXPECT_EQ(record.bounds->x + record.bounds->y + record.bounds->width + record.bounds->height, 0);
}

TEST_F(CollisionTest, GetAfterRecycleGivesThatRecordCleared) {
  auto record = filled();
  // The list and the rectangle are held from before recycling, so neither can be freed and its
  // address taken by a new one. Equal addresses afterwards therefore prove reuse.
  const Dynamic list = record->points();
  const auto rect = record->bounds;
  Collision::recycle(record);
  EXPECT_EQ(Collision::get(), record);
  expectCleared(*record);
  // Reused in place: no new list or rectangle per collision.
  EXPECT_EQ(&record->points().asArray(), &list.asArray());
  EXPECT_EQ(record->bounds, rect);
}

TEST_F(CollisionTest, GetOnAnEmptyPoolGivesANewClearedRecord) {
  auto record = Collision::get();
  ASSERT_NE(record, nullptr);
  expectCleared(*record);
  // The first record is still held, so a second call must not hand it out again.
  EXPECT_NE(Collision::get(), record);
}

// Two entries for one record would give it to two collisions at once, each overwriting the other's
// data. The guard must end when the record is taken out, or it could never be pooled a second
// time.
TEST_F(CollisionTest, ARecordRecycledTwiceEntersThePoolOnce) {
  auto record = std::make_shared<Collision>();
  Collision::recycle(record);
  Collision::recycle(record);
  EXPECT_EQ(Collision::get(), record);
  EXPECT_NE(Collision::get(), record) << "the same record handed out twice";
  // Taken out, it may enter again.
  Collision::recycle(record);
  EXPECT_EQ(Collision::get(), record);
}

using Flag = bool Collision::*;
// Each "this" flag beside the "other" flag it mirrors.
const std::array<std::pair<Flag, Flag>, 8> MIRRORED = {{
    {&Collision::thisFromTop, &Collision::otherFromTop},
    {&Collision::thisFromLeft, &Collision::otherFromLeft},
    {&Collision::thisFromBottom, &Collision::otherFromBottom},
    {&Collision::thisFromRight, &Collision::otherFromRight},
    {&Collision::thisCollidedWithActor, &Collision::otherCollidedWithActor},
    {&Collision::thisCollidedWithTile, &Collision::otherCollidedWithTile},
    {&Collision::thisCollidedWithSensor, &Collision::otherCollidedWithSensor},
    {&Collision::thisCollidedWithTerrain, &Collision::otherCollidedWithTerrain},
}};

// The 8 pairs are taken both ways, giving 16 runs with one flag set in each. All 16 flags of the
// target are then checked: thisFromTop must arrive as otherFromTop and nowhere else, so a crossed
// or doubled assignment shows.
TEST_F(CollisionTest, SwitchDataMovesEachFlagToItsMirror) {
  std::vector<std::pair<Flag, Flag>> all;
  for (const auto& [self, other] : MIRRORED) {
    all.emplace_back(self, other);
    all.emplace_back(other, self);
  }
  for (const auto& [set, expected] : all) {
    // A plain local that no shared_ptr owns, so switchData also has to work on a record without an
    // owner.
    Collision a;
    a.*set = true;
    auto target = std::make_shared<Collision>();
    a.switchData(target);
    for (const auto& [flag, unused] : all) EXPECT_EQ(target.get()->*flag, flag == expected);
  }
}

// The view from the other side swaps actors and shapes, while the A and B actors, masks and groups
// keep their places because they name the pair itself. The point list is shared, not copied. The
// two records refer to each other through weak pointers, so linking them keeps neither alive.
TEST_F(CollisionTest, SwitchDataSwapsThisAndOtherButCopiesThePair) {
  auto a = filled();
  a->otherActor = std::make_shared<Group>(3, "other");
  a->actorB = std::make_shared<Group>(4, "b");
  auto mine = std::make_shared<quorvel::physics::B2Fixture>(), theirs = std::make_shared<quorvel::physics::B2Fixture>();
  a->thisShape = mine;
  a->otherShape = theirs;
  a->maskB = std::make_shared<quorvel::physics::collision::Mask>();
  a->groupB = 7;
  auto b = std::make_shared<Collision>();
  // Values unlike those of the source, 1, 2, 3, 4 and remove set, so that a copied rectangle or
  // remove flag would show. Both stay the target's own, although useBounds is carried over.
  b->bounds->setTo(9, 9, 9, 9);
  b->remove = false;
  a->remove = true;

  EXPECT_EQ(a->switchData(b), b);
  EXPECT_EQ(b->thisActor, a->otherActor);
  EXPECT_EQ(b->otherActor, a->thisActor);
  EXPECT_EQ(b->thisShape, theirs);
  EXPECT_EQ(b->otherShape, mine);
  EXPECT_EQ(b->actorA, a->actorA);
  EXPECT_EQ(b->actorB, a->actorB);
  EXPECT_EQ(b->maskA, a->maskA);
  EXPECT_EQ(b->maskB, a->maskB);
  EXPECT_EQ(b->groupA, 4);
  EXPECT_EQ(b->groupB, 7);
  EXPECT_TRUE(b->useBounds);
  EXPECT_TRUE(b->solidCollision);
  EXPECT_EQ(&b->points().asArray(), &a->points().asArray());
  EXPECT_EQ(b->linkedCollision.lock(), a);
  EXPECT_EQ(a->linkedCollision.lock(), b);
  EXPECT_EQ(b->bounds->x, 9);
  EXPECT_FALSE(b->remove);
}

// The null comes straight back and no link is made, so a caller has to check the result before
// using it.
TEST_F(CollisionTest, SwitchDataWithNullChangesNothing) {
  auto a = filled();
  EXPECT_EQ(a->switchData(nullptr), nullptr);
  EXPECT_TRUE(a->linkedCollision.expired());
}

// Recycling clears the list in place, and after switchData both records hold that same list. The
// mirror must therefore be read before its partner goes back to the pool.
TEST_F(CollisionTest, RecyclingOneOfTwoLinkedRecordsEmptiesTheSharedPoints) {
  auto a = filled();
  auto b = Collision::get();
  a->switchData(b);
  addPoint(*a, 2);
  Collision::recycle(a);
  EXPECT_TRUE(b->points().asArray().items.empty());
}

// A value of the wrong class is handled by field: the rectangle is replaced by a zero one, masks
// and actors become null, and the point list refuses with an error and keeps its content.
TEST_F(CollisionTest, WritesByNameKeepOnlyValuesOfTheRightClass) {
  auto record = filled();
  auto rect = std::make_shared<kit::Rectangle>(5, 6, 7, 8);
  record->setField("bounds", Dynamic(rect));
  EXPECT_EQ(record->bounds, rect);
  // The record owns a rectangle for its whole life: another value leaves a
  // zero one, never null.
  record->setField("bounds", Dynamic(std::make_shared<Group>(1, "g")));
  ASSERT_NE(record->bounds, nullptr);
  EXPECT_EQ(record->bounds->width, 0);

  auto mask = std::make_shared<quorvel::physics::collision::Mask>();
  record->setField("maskB", Dynamic(mask));
  EXPECT_EQ(record->getField("maskB").asObject(), mask);
  record->setField("maskA", Dynamic(rect));
  EXPECT_TRUE(record->getField("maskA").isNull());

  // No class here is an actor, so a group written as an actor stores null.
  for (const char* name : {"thisActor", "otherActor", "actorA", "actorB"}) {
    record->setField(name, Dynamic(std::make_shared<Group>(1, "g")));
    EXPECT_TRUE(record->getField(name).isNull()) << name;
  }
  EXPECT_THROW(record->setField("points", Dynamic(3)), runtime::Error);
  // The one point from filled() is still there, so the refused write did not touch the list.
  EXPECT_EQ(record->points().asArray().items.size(), 1u);
}

// An actor type is filed under its group, here 3, and a group under its own number, 5. Each call
// writes both [3][5] and [5][3], so the later call with its arguments swapped replaces "sensor" by
// "solid" in the same entries.
TEST_F(CollisionTest, AddResponseFilesBothDirectionsAndNonGroupsUnderMinusOne) {
  auto type = std::make_shared<ActorType>(10, 1, "Ghost", 3, 0, Dynamic::stringMap(),
                                          std::make_shared<quorvel::physics::B2BodyDef>(), 0, true, true, false);
  Collision::addResponse(Dynamic(type), Dynamic(std::make_shared<Group>(5, "Walls")), "sensor");
  EXPECT_EQ(Collision::collisionResponses.at(3).at(5), "sensor");
  EXPECT_EQ(Collision::collisionResponses.at(5).at(3), "sensor");
  Collision::addResponse(Dynamic(std::make_shared<Group>(5, "Walls")), Dynamic(type), "solid");
  EXPECT_EQ(Collision::collisionResponses.at(3).at(5), "solid");
  // Neither a text nor null has a group, so both sides fall to -1.
  Collision::addResponse(Dynamic("player"), Dynamic(), "sensor");
  EXPECT_EQ(Collision::collisionResponses.at(-1).at(-1), "sensor");
}

// Runs the response table against real contacts, with Collision::preSolve installed as the world's
// hook.
class CollisionResponseTest : public quorvel::physics::testing::PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Collision::resetStatics();
    // Lets all groups from 0 to 5 collide, so that a pair missing from the results cannot be
    // blamed on the group filter. Group 5 needs the sixth row and column.
    quorvel::models::GameModel::collisionMap().assign(6, std::vector<bool>(6, true));
    quorvel::physics::B2ContactListener::s.preSolve = &Collision::preSolve;
  }
  void TearDown() override {
    Collision::resetStatics();
    PhysicsTest::TearDown();
    // Cleared last, because the bodies were given raw pointers to these actors.
    actors_.clear();
  }

  // A fresh world and fresh actors for the next pair.
  void freshWorld() {
    // The world is replaced before its actors are dropped, for the same reason as in TearDown.
    world = std::make_shared<quorvel::physics::B2World>(0.0, 0.0);
    world->setScreenBounds(-100, -100, 100, 100);
    actors_.clear();
  }
  // Each actor is allocated on its own, so the returned pointer stays valid when the vector grows.
  quorvel::physics::ContactActor* actor() {
    return actors_.emplace_back(std::make_unique<quorvel::physics::ContactActor>()).get();
  }

  // Pairs of group numbers, that of fixture A first, so (3, 5) and (5, 3) are distinct entries.
  struct Seen {
    std::set<std::pair<int32_t, int32_t>> enabled, disabled;
  };
  // Two overlapping bodies of groups (first, second), made in both orders
  // so the library's fixture A is once of each group; then one step.
  Seen contactsBetween(int32_t first, int32_t second) {
    // The second couple stands 10 units away with its groups reversed, too far off to touch the
    // first.
    box(actor(), 0, 0, 2, first);
    box(actor(), 0.5f, 0, 2, second);
    box(actor(), 10, 0, 2, second);
    box(actor(), 10.5f, 0, 2, first);
    steps(1);
    Seen seen;
    for (b2Contact* contact = world->world().GetContactList(); contact; contact = contact->GetNext()) {
      // Box2D lists a contact as soon as the bounding boxes overlap, and the hook runs only for
      // touching shapes. The enabled flag is set anew in each step before the hook, so after one
      // step it shows what the hook decided.
      if (!contact->IsTouching()) continue;
      const auto pair = std::make_pair(quorvel::physics::B2Body::of(contact->GetFixtureA()->GetBody())->groupID,
                                       quorvel::physics::B2Body::of(contact->GetFixtureB()->GetBody())->groupID);
      (contact->IsEnabled() ? seen.enabled : seen.disabled).insert(pair);
    }
    return seen;
  }

 private:
  std::vector<std::unique_ptr<quorvel::physics::ContactActor>> actors_;
};

// The response is filed once, yet both (3, 5) and (5, 3) must be disabled: the hook may not depend
// on which body Box2D makes fixture A.
TEST_F(CollisionResponseTest, SensorDisablesContactsOfThePairInEitherFixtureOrder) {
  auto type = std::make_shared<ActorType>(10, 1, "Ghost", 3, 0, Dynamic::stringMap(),
                                          std::make_shared<quorvel::physics::B2BodyDef>(), 0, true, true, false);
  Collision::addResponse(Dynamic(type), Dynamic(std::make_shared<Group>(5, "Walls")), "sensor");
  const Seen sensed = contactsBetween(3, 5);
  EXPECT_TRUE(sensed.enabled.empty());
  EXPECT_EQ(sensed.disabled, (std::set<std::pair<int32_t, int32_t>>{{3, 5}, {5, 3}}));
}

TEST_F(CollisionResponseTest, ContactsStayEnabledWithoutASensorResponse) {
  struct Case {
    const char* what;
    const char* response;  // filed for groups 3 and 5; null files none
    int32_t first, second;
  };
  const Case cases[] = {
      {"another pair of groups", "sensor", 3, 4},
      {"another text", "solid", 3, 5},
      {"an empty text", "", 3, 5},
      {"an empty table", nullptr, 3, 5},
  };
  for (const auto& c : cases) {
    // Drops the response filed by the previous case, which would otherwise still stand in the case
    // that files none.
    Collision::resetStatics();
    if (c.response)
      Collision::addResponse(Dynamic(std::make_shared<Group>(3, "A")), Dynamic(std::make_shared<Group>(5, "B")),
                             c.response);
    freshWorld();
    const Seen seen = contactsBetween(c.first, c.second);
    EXPECT_TRUE(seen.disabled.empty()) << c.what;
    // Without this count the check above would also pass if no bodies had touched at all.
    EXPECT_EQ(seen.enabled.size(), 2u) << c.what << ": both orders touch";
  }
}

}  // namespace

namespace {

// A table written by name is checked down to its rows before it replaces the old one: row 4 is a
// number instead of a map, so the whole table is refused although row 3 is well formed.
TEST_F(CollisionTest, StaticsWrittenByNameAreCheckedAndKeepThePoolFreeOfRepeats) {
  auto& cls = Collision::staticClass();
  auto row = Dynamic::intMap();
  row.asIntMap().items[5] = Dynamic("sensor");
  auto table = Dynamic::intMap();
  table.asIntMap().items[3] = row;
  cls.setStatic("collisionResponses", table);
  EXPECT_EQ(Collision::collisionResponses.at(3).at(5), "sensor");
  EXPECT_EQ(cls.getStatic("collisionResponses").asIntMap().items.at(3).asIntMap().items.at(5).toString(), "sensor");
  EXPECT_THROW(cls.setStatic("collisionResponses", Dynamic("sensor")), runtime::Error);
  table.asIntMap().items[4] = Dynamic(1);
  EXPECT_THROW(cls.setStatic("collisionResponses", table), runtime::Error);
  EXPECT_EQ(Collision::collisionResponses.at(3).at(5), "sensor") << "a refused table leaves the old one";

  auto record = std::make_shared<Collision>();
  // The list names the record twice, and recycle then offers it a third time. It must still come
  // out once, so the pool's guard against repeats has to cover lists written by name too.
  cls.setStatic("recycledCollisions", Dynamic::array({Dynamic(record), Dynamic(record), Dynamic(7)}));
  Collision::recycle(record);
  EXPECT_EQ(Collision::get(), record);
  EXPECT_NE(Collision::get(), record);
}

}  // namespace
