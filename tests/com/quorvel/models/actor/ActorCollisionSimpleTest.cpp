// Collisions of actors without bodies: the overlap tests of the groups, the
// records a move makes of the actors it meets, their sides, solidity and
// delivery, and how many records an actor keeps over many moves.
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "kit/geom/Point.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::actor::Collision;
using quorvel::models::actor::Group;
using runtime::Dynamic;

// A region that only notes who it takes in.
class NotingRegion : public Actor {
 public:
  // The kind is passed straight to the base, so an ordinary Actor object can stand in a group as a
  // region.
  NotingRegion() : Actor(Kind::Region) {}
  std::vector<ContactActor*> entered;
  // Raw pointers are enough here, as the test compares them while the actors are still alive. The
  // override does not call the base, so meeting the region has no other effect.
  void addActor(ContactActor* actor) override { entered.push_back(actor); }
};

// Tests either move an actor with moveActorBy or run the stages by hand, in this order:
// collideTypes fills masks.collidedList, getAllCollisionInfo turns that list into records in
// masks.simpleCollisions, and handleCollisionsSimple hands the current ones to the engine, which
// notes them in engine.handled.
class ActorCollisionSimple : public testing_support::GameDataTest {
 protected:
  // Actors are reached through the engine's groups, so one that was never joined to a group, or
  // whose group was dropped, has to be destroyed by its test.
  void TearDown() override {
    // An actor and its collision records hold each other until the actor
    // is destroyed, as the engine's clean-up does.
    for (const auto& [id, group] : engine.groups)
      if (group && group->list.isArray())
        for (const auto& item : group->list.asArray().items)
          if (auto a = item.as<Actor>()) a->destroy();
    Collision::resetStatics();
    // A static outlives the fixture, so an actor left here would be carried into the next test.
    Actor::lastCollided = nullptr;
    GameDataTest::TearDown();
  }
  ActorSetup setup(int32_t id, int32_t group, double x, double y, double w = 20, double h = 20) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = id;
    s.groupID = group;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.physicsMode = Actor::SIMPLE_PHYSICS;
    return s;
  }
  // An actor without a type has no animation to size or place it: the box
  // is given by hand, (x, y) its left-top corner.
  static void place(Actor& a, double x, double y, double w, double h) {
    // The size goes in before resetReal so that the actor already has its final box when it is
    // positioned.
    a.cacheWidth = w;
    a.cacheHeight = h;
    // The real position is the middle of the box, with the half size rounded down: a 20 wide box
    // at x = -5 gets realX = -5 + 10 = 5.
    a.resetReal(x + std::floor(w * 0.5), y + std::floor(h * 0.5));
  }
  // The result is ready to be hit: sized, placed, collidable and listed in its group. Tests that
  // need an actor to be missed switch one of these off afterwards.
  ActorPtr make(int32_t id, int32_t group, double x, double y, double w = 20, double h = 20) {
    auto a = Actor::create(setup(id, group, x, y, w, h));
    place(*a, x, y, w, h);
    a->flags.collidable = true;
    join(a, group);
    return a;
  }
  void join(const ActorPtr& a, int32_t group) {
    // Indexing adds an empty entry for a group not seen yet, and the group is built on first use.
    // An actor may be joined to several groups, which the first test relies on.
    auto& g = engine.groups[group];
    if (!g) g = std::make_shared<Group>(group, "group " + std::to_string(group));
    g->addChild(Dynamic(a));
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

TEST_F(ActorCollisionSimple, CollideFindsTouchingBoxesButNeverItselfARecycledOrAnUncollidableActor) {
  auto self = make(1, 3, 0, 0);
  struct Case {
    const char* name;
    bool recycled, collidable, found;
  };
  for (const Case c : {Case{"plain", false, true, true}, Case{"recycled", true, true, false},
                       Case{"not collidable", false, false, false}}) {
    SCOPED_TRACE(c.name);
    // Dropping the group removes the previous case's other actor, so that self and the new one are
    // the only candidates.
    engine.groups.erase(4);
    join(self, 4);  // in the group it tests, so it would be found if not skipped
    // Its left edge on self's right edge, boxes only.
    auto other = make(2, 4, 0, 0);
    // Shifts by the gap between the two edges. Both boxes start at the same place, so the shift is
    // self's width, 20, and the boxes share an edge without overlapping.
    other->resetReal(other->core.realX + (self->colX + self->cacheWidth - other->colX), other->core.realY);
    ASSERT_EQ(other->colX, self->colX + self->cacheWidth);
    self->masks._mask = nullptr;
    other->masks._mask = nullptr;
    other->recycled = c.recycled;
    other->flags.collidable = c.collidable;
    const double x = self->core.realX, y = self->core.realY, colX = self->colX;
    Dynamic hit = self->collide(Dynamic(4), x, y);
    // A miss comes back as a null value, not an object, so both outcomes are reduced to a raw
    // pointer before comparing.
    EXPECT_EQ(hit.isObject() ? hit.asObject().get() : nullptr, c.found ? other.get() : nullptr);
    EXPECT_EQ(self->core.realX, x) << "the position is put back";
    EXPECT_EQ(self->core.realY, y);
    EXPECT_EQ(self->colX, colX);
  }
}

TEST_F(ActorCollisionSimple, CollideTestsThePlaceAskedNotTheCurrentOne) {
  auto self = make(1, 3, 0, 0);
  auto far = make(2, 4, 500, 0);
  self->masks._mask = far->masks._mask = nullptr;
  const double colX = self->colX;
  // The boxes span 0 to 20 and 500 to 520, so nothing is met from where self stands.
  EXPECT_TRUE(self->collide(Dynamic(4), self->core.realX, self->core.realY).isNull());
  Dynamic hit = self->collide(Dynamic(4), far->core.realX, far->core.realY);
  EXPECT_EQ(hit.isObject() ? hit.asObject().get() : nullptr, far.get());
  EXPECT_EQ(self->colX, colX);
}

TEST_F(ActorCollisionSimple, CollideTypesUsesTheHitboxTypesAndNeverTheRegionsGroup) {
  // All four actors stand on the same spot, so only the choice of groups decides who is found.
  auto self = make(1, 3, 0, 0);
  auto inRegions = make(2, -2, 0, 0);
  auto inFour = make(3, 4, 0, 0);
  auto inFive = make(4, 5, 0, 0);
  self->masks._mask = inRegions->masks._mask = inFour->masks._mask = inFive->masks._mask = nullptr;
  // Group 5 is left out on purpose: its actor must stay unseen until it is asked for by number.
  self->masks.HITBOX->collideTypes = {-2, 4};
  // A null group means the hitbox's own list is used.
  Dynamic found = self->collideTypes(Dynamic(), self->core.realX, self->core.realY);
  ASSERT_TRUE(found.isObject());
  EXPECT_EQ(found.asObject().get(), inFour.get());
  ASSERT_EQ(self->masks.collidedList.size(), 1u);
  EXPECT_EQ(self->masks.collidedList[0], inFour);
  // A second test finds nothing new.
  EXPECT_TRUE(self->collideTypes(Dynamic(), self->core.realX, self->core.realY).isNull());
  EXPECT_EQ(self->masks.collidedList.size(), 1u);
  // A group asked by number is tested whatever the hitbox lists.
  found = self->collideTypes(Dynamic(5), self->core.realX, self->core.realY);
  ASSERT_TRUE(found.isObject());
  EXPECT_EQ(found.asObject().get(), inFive.get());
}

TEST_F(ActorCollisionSimple, ARegionMetDuringAMoveTakesTheActorIn) {
  auto region = std::make_shared<NotingRegion>();
  region->construct(setup(7, -2, 40, 0));
  place(*region, 40, 0, 20, 20);
  region->core.isRegion = true;  // as a region's own constructor marks it
  region->flags.collidable = true;
  region->masks._mask = nullptr;
  join(region, -2);
  auto mover = make(1, 3, 0, 0);
  mover->masks._mask = nullptr;
  // The move carries the box from 0-20 across the region at 40-60 to 60-80. It asks only for group
  // 4, which is empty here, so the region is met although its group was not named.
  mover->moveActorBy(60, 0, Dynamic(4), /*alwaysStep=*/true);
  ASSERT_FALSE(region->entered.empty());
  // The region may be told of the actor more than once along the way, so only the first entry is
  // looked at.
  EXPECT_EQ(region->entered.front(), mover.get());
}

TEST_F(ActorCollisionSimple, SidesAgainstTheTerrainComeFromTheMoveAndAgainstActorsFromWhereTheyStand) {
  auto self = make(1, 3, 0, 0);
  auto terrain = make(100000000, 1, -5, 0);  // left of self, yet hit while moving right
  auto actor = make(2, 4, -5, 0);
  self->masks._mask = nullptr;
  self->masks.HITBOX->collideTypes = {1, 4};
  // This has to come first, since the records are made from the actors it collects.
  ASSERT_FALSE(self->collideTypes(Dynamic(), self->core.realX, self->core.realY).isNull());
  ASSERT_EQ(self->masks.collidedList.size(), 2u);
  // The arguments are the move, here to the right. Both others have their middle at x = 5 and self
  // has its at 10, so the move and the positions give opposite sides.
  self->getAllCollisionInfo(Dynamic(1.0), Dynamic(0.0));
  std::shared_ptr<Collision> vsTerrain, vsActor;
  // Records are picked out by the actor they name, so the test does not depend on their keys or
  // order.
  for (const auto& [key, value] : self->masks.simpleCollisions) {
    auto r = std::dynamic_pointer_cast<Collision>(value);
    if (r->otherActor == terrain) vsTerrain = r;
    if (r->otherActor == actor) vsActor = r;
  }
  ASSERT_TRUE(vsTerrain && vsActor);
  EXPECT_TRUE(vsTerrain->thisFromRight);
  EXPECT_FALSE(vsTerrain->thisFromLeft);
  EXPECT_TRUE(vsTerrain->thisCollidedWithTile);
  EXPECT_TRUE(vsActor->thisFromLeft);
  EXPECT_FALSE(vsActor->thisFromRight);
  EXPECT_FALSE(vsActor->thisCollidedWithTile);
  EXPECT_TRUE(vsActor->otherFromRight) << "the other side is the mirror";
  // The actors met hold the mirror record, linked to this one.
  ASSERT_EQ(actor->masks.simpleCollisions.size(), 1u);
  // This actor never moved or tested anything itself; its record was made by self's call.
  auto mirror = std::dynamic_pointer_cast<Collision>(actor->masks.simpleCollisions.begin()->second);
  EXPECT_EQ(mirror->linkedCollision.lock(), vsActor);
  EXPECT_EQ(mirror->thisActor, actor);
}

TEST_F(ActorCollisionSimple, ASensorResponseMakesTheRecordNonSolidAndAnyOtherMakesItSolid) {
  struct Case {
    const char* response;
    bool solid, sensor;
  };
  for (const Case c : {Case{"sensor", false, true}, Case{"bounce", true, false}}) {
    SCOPED_TRACE(c.response);
    Collision::resetStatics();
    engine.groups.clear();
    // The first index is the group of the actor that tests, the second that of the actor met. It
    // is set after the reset so that the reset cannot undo it.
    Collision::collisionResponses[3][4] = c.response;
    auto self = make(1, 3, 0, 0);
    auto other = make(2, 4, 0, 0);
    other->masks.HITBOX->solid = !c.solid;  // the response decides, not the mask
    self->masks.HITBOX->collideTypes = {4};
    ASSERT_FALSE(self->collideTypes(Dynamic(), self->core.realX, self->core.realY).isNull());
    Dynamic solid = self->getAllCollisionInfo(Dynamic(0.0), Dynamic(1.0));
    // The call returns an object only when something solid was met, so a sensor alone gives null.
    EXPECT_EQ(solid.isObject(), c.solid);
    auto record = std::dynamic_pointer_cast<Collision>(self->masks.simpleCollisions.begin()->second);
    EXPECT_EQ(record->solidCollision, c.solid);
    EXPECT_EQ(record->thisCollidedWithSensor, c.sensor);
    // The next case clears the groups, after which TearDown could no longer find these two.
    self->destroy();
    other->destroy();
  }
}

TEST_F(ActorCollisionSimple, DeliveryPassesOverRecordsOfEarlierMoves) {
  auto self = make(1, 3, 0, 0);
  auto other = make(2, 4, 0, 0);
  self->masks.HITBOX->collideTypes = {4};
  self->collideTypes(Dynamic(), self->core.realX, self->core.realY);
  self->getAllCollisionInfo(Dynamic(0.0), Dynamic(1.0));
  self->handleCollisionsSimple();
  ASSERT_EQ(engine.handled.size(), 1u);
  EXPECT_EQ(Actor::lastCollided, other);
  engine.handled.clear();
  // Both lists are emptied and no new test is run, so the last delivery has no current record to
  // pass on.
  self->clearCollisionInfoList();
  self->clearCollidedList();
  self->handleCollisionsSimple();
  EXPECT_TRUE(engine.handled.empty());
}

TEST_F(ActorCollisionSimple, AnActorRestingOnTilesKeepsAFlatNumberOfRecords) {
  auto terrain = make(100000000, 1, -100, 20, 200, 20);
  terrain->masks.HITBOX->groupID = 1;  // the tiles' mask
  auto self = make(1, 3, 0, 0);
  // Resting: its bottom on the terrain's top.
  self->resetReal(self->core.realX, self->core.realY + (terrain->colY - (self->colY + self->cacheHeight)));
  ASSERT_EQ(self->colY + self->cacheHeight, terrain->colY);
  // The tile the terrain's grid reports as hit, as a grid mask records it.
  terrain->masks._mask->lastBounds->setTo(terrain->colX, terrain->colY, terrain->cacheWidth, terrain->cacheHeight);
  // The largest record counts seen in the first ten steps, which later steps may not exceed.
  size_t most = 0, mostTerrain = 0;
  for (int step = 0; step < 200; ++step) {
    engine.handled.clear();
    // Each step pushes one unit down into the terrain, which has to block it.
    self->moveActorBy(0, 1, Dynamic(1));
    self->handleCollisionsSimple();
    // The notes are cleared at every step, so this means exactly one delivery per step, neither
    // lost nor repeated.
    ASSERT_EQ(engine.handled.size(), 1u) << "step " << step;
    auto delivered = engine.handled[0].collision;
    EXPECT_TRUE(delivered->thisFromBottom);
    EXPECT_EQ(delivered->otherActor, terrain);
    EXPECT_FALSE(delivered->remove);
    // The link does not keep the mirror record alive, so it is checked only while that record
    // exists.
    if (auto linked = delivered->linkedCollision.lock()) {
      EXPECT_EQ(linked->thisActor, terrain);
    }
    if (step >= 10) {
      // If the count peaked at 2 in steps 0 to 9, one extra record kept at step 10 would make it 3
      // and fail here.
      EXPECT_LE(self->masks.simpleCollisions.size(), most) << "step " << step;
      EXPECT_LE(terrain->masks.simpleCollisions.size(), mostTerrain) << "step " << step;
    } else {
      most = std::max(most, self->masks.simpleCollisions.size());
      mostTerrain = std::max(mostTerrain, terrain->masks.simpleCollisions.size());
    }
  }
  // Unblocked, 200 pushes of one unit would have sunk the box by 200.
  ASSERT_EQ(self->colY + self->cacheHeight, terrain->colY) << "still resting";
}

}  // namespace
