// The simple-physics move: one jump when nothing is in the way, a walk of
// whole pixels otherwise, stopping flush against the first solid thing it
// meets; and the moves built on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActorMotionFixture.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "kit/geom/Point.h"

namespace actor_motion {
namespace {

using quorvel::models::actor::Collision;

// Pulls the tested x of each check into one list, so that a single comparison with an expected
// vector covers the number of tests, their order and their places.
std::vector<double> xs(const std::vector<WatchedActor::Check>& checks) {
  std::vector<double> out;
  for (const auto& c : checks) out.push_back(c.x);
  return out;
}

// The same for where the actor stood at the moment of each test. A walk of 2.5 from 0 gives 0, 1,
// 2 here, while xs gives 1, 2, 3.
std::vector<double> realXs(const std::vector<WatchedActor::Check>& checks) {
  std::vector<double> out;
  for (const auto& c : checks) out.push_back(c.realX);
  return out;
}

// A solid record that carries a box, given by its left top corner and size in the same pixels as
// the reference point. The walk stops against an edge of this box, so useBounds and bounds have to
// be set together.
std::shared_ptr<Collision> wall(double x, double y, double width, double height) {
  auto record = std::make_shared<Collision>();
  record->useBounds = true;
  record->bounds = std::make_shared<kit::Rectangle>(x, y, width, height);
  return record;
}

// These tests steer a move through occupied and record: occupied says whether a tested place
// overlaps something, and record says whether that something is solid. A walk stops only when both
// do. With neither set the actor meets nothing.
class ActorMove : public ActorMotionTest {
 protected:
  Dynamic groups() const { return Dynamic(1); }
};

TEST_F(ActorMove, AFreePathIsCoveredInOneJump) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->moveActorBy(2.5, 0, groups());
  EXPECT_EQ(a->core.realX, 2.5);
  // Regions are tested by the steps of a walk, so an empty list is the sign that the move was a
  // jump.
  EXPECT_TRUE(a->regionChecks.empty());
  // Only the place the move ends at, rounded away from the start, is tested.
  EXPECT_EQ(xs(a->groupChecks), std::vector<double>{3});
}

TEST_F(ActorMove, AlwaysSteppingWalksWholePixelsAndTheRestCheckingRegionsAtEachStep) {
  struct Case {
    const char* what;
    double start, distance;
    std::vector<double> standing;  // where each step starts
    std::vector<double> tested;    // where each step is tested
    double end;
  };
  // A step is one pixel or the rest, and its end is rounded away from the start before it is
  // tested. From 0.25 by 1.5, the first step ends at 1.25 and is tested at 2; the remaining 0.5
  // ends at 1.75 and is tested at 2 again.
  const std::vector<Case> cases = {
      {"right", 0, 2.5, {0, 1, 2}, {1, 2, 3}, 2.5},
      {"left", 0, -2.5, {0, -1, -2}, {-1, -2, -3}, -2.5},
      {"from a fraction", 0.25, 1.5, {0.25, 1.25}, {2, 2}, 1.75},
      {"less than a pixel", 3, 0.5, {3}, {4}, 3.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(vertical ? "vertical" : "horizontal");
      auto a = make(Actor::SIMPLE_PHYSICS);
      // The idle axis stands at 7, which is neither 0 nor a value of the table, so a mix-up of the
      // axes shows in the lists.
      a->resetReal(vertical ? 7 : c.start, vertical ? c.start : 7);
      if (vertical)
        a->moveActorBy(0, c.distance, groups(), true);
      else
        a->moveActorBy(c.distance, 0, groups(), true);
      std::vector<double> standing, tested, across;
      for (const auto& check : a->regionChecks) {
        standing.push_back(vertical ? check.realY : check.realX);
        tested.push_back(vertical ? check.y : check.x);
        across.push_back(vertical ? check.x : check.y);
      }
      EXPECT_EQ(standing, c.standing);
      EXPECT_EQ(tested, c.tested);
      EXPECT_EQ(across, std::vector<double>(c.tested.size(), 7)) << "the other axis stays put";
      EXPECT_EQ(vertical ? a->core.realY : a->core.realX, c.end);
    }
  }
}

// There are two ways to be free of collisions: no groups are passed, or the actor is not
// collidable. Both win over the request to always step, so no region is tested and the end is
// exact.
TEST_F(ActorMove, WithoutGroupsOrCollisionsAMoveMeetsNothing) {
  auto free = make(Actor::SIMPLE_PHYSICS);
  free->moveActorBy(2.5, -1.5, Dynamic(), true);
  EXPECT_EQ(free->core.realX, 2.5);
  EXPECT_EQ(free->core.realY, -1.5);
  EXPECT_TRUE(free->groupChecks.empty());
  EXPECT_TRUE(free->regionChecks.empty());

  auto ghost = make(Actor::SIMPLE_PHYSICS);
  ghost->flags.collidable = false;
  // The whole plane is occupied and a wall is on record, so the ghost would be stopped at once if
  // its collidable flag were not looked at first.
  ghost->occupied = [](double, double) { return true; };
  ghost->record = wall(1, 0, 1, 1);
  ghost->moveActorBy(2.5, -1.5, groups(), true);
  EXPECT_EQ(ghost->core.realX, 2.5);
  EXPECT_EQ(ghost->core.realY, -1.5);
  EXPECT_TRUE(ghost->regionChecks.empty());
}

// No stepping is asked for here. The jump's goal of 2.5 is tested at 3, which is occupied, and
// that alone turns the move into a walk.
TEST_F(ActorMove, AnOccupiedGoalMakesTheMoveWalk) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->occupied = [](double x, double) { return x >= 3; };  // nothing solid there
  a->moveActorBy(2.5, 0, groups());
  EXPECT_EQ(realXs(a->regionChecks), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(a->core.realX, 2.5) << "an overlap without a solid record does not stop the walk";
}

// The actor is 10 by 10 pixels about its reference point; a wall's box
// starts at 20 (or ends at -20) on the axis of the move.
TEST_F(ActorMove, AWalkStopsFlushAgainstTheFirstSolidThingAndLosesItsSpeedOnThatAxis) {
  struct Case {
    const char* what;
    double dx, dy;
    std::shared_ptr<Collision> record;
    double x, y;  // reference point afterwards
  };
  // The end is the near edge of the wall less half the frame: 20 - 5 = 15 to the right, and (-28 +
  // 8) + 5 = -15 to the left. The axis that does not move keeps its 0.3.
  const std::vector<Case> cases = {
      {"right", 30, 0, wall(20, -50, 8, 100), 15, 0.3},
      {"left", -30, 0, wall(-28, -50, 8, 100), -15, 0.3},
      {"down", 0, 30, wall(-50, 20, 100, 8), 0.3, 15},
      {"up", 0, -30, wall(-50, -28, 100, 8), 0.3, -15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = make(Actor::SIMPLE_PHYSICS);
    a->cacheWidth = a->cacheHeight = 10;
    // The fraction separates stopping flush from stopping at the last step. To the right, the
    // actor stands at 14.3 when the test at 16 hits, yet it has to end at exactly 15.
    a->resetReal(0.3, 0.3);
    // The two speeds differ and neither is 0, so the test can tell which axis was stopped.
    a->core.xSpeed = 4;
    a->core.ySpeed = 6;
    // Anything whose box would reach past +-20.
    a->occupied = [](double x, double y) { return x + 5 > 20 || x - 5 < -20 || y + 5 > 20 || y - 5 < -20; };
    a->record = c.record;
    a->moveActorBy(c.dx, c.dy, groups());
    EXPECT_EQ(a->core.realX, c.x);
    EXPECT_EQ(a->core.realY, c.y);
    EXPECT_EQ(a->core.xSpeed, c.dx != 0 ? 0 : 4);
    EXPECT_EQ(a->core.ySpeed, c.dy != 0 ? 0 : 6);
    EXPECT_EQ(a->colX, c.x - 5) << "the collision box ends where the actor does";
    EXPECT_EQ(a->colY, c.y - 5);
  }
}

// Steps from 0.5 are tested at 2, 3 and 4, the last one from 2.5. The hit at 4 has no box to stop
// against, so the actor keeps the 2.5 it had reached and still loses its speed.
TEST_F(ActorMove, ASolidHitWithoutBoundsStopsWhereTheWalkWas) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->resetReal(0.5, 0);
  a->occupied = [](double x, double) { return x >= 4; };
  a->record = std::make_shared<Collision>();
  a->core.xSpeed = 3;
  a->moveActorBy(10, 0, groups());
  EXPECT_EQ(a->core.realX, 2.5) << "the step into the hit is not taken";
  EXPECT_EQ(a->core.xSpeed, 0);
}

TEST_F(ActorMove, BothAxesMoveTheHorizontalFirst) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->moveActorBy(2, 1.5, groups(), true);
  // Two horizontal steps come first, tested at 1 and 2, so index 2 is the first vertical one. The
  // size is asserted because the lines below index into the list.
  ASSERT_EQ(a->regionChecks.size(), 4u);
  EXPECT_EQ(a->regionChecks[2].x, 2) << "the vertical walk starts where the horizontal one ended";
  EXPECT_EQ(a->regionChecks[2].y, 1);
  EXPECT_EQ(a->regionChecks[3].y, 2);
  EXPECT_EQ(a->core.realX, 2);
  EXPECT_EQ(a->core.realY, 1.5);
}

TEST_F(ActorMove, TheEdgeOfTheLastTestedHitboxSetsHowCloseTheActorStops) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->cacheWidth = 10;
  a->cacheHeight = 20;
  EXPECT_EQ(a->adjustByWidth(true), 5) << "no box tested yet: half the frame";
  EXPECT_EQ(a->adjustByHeight(false), 10);

  auto plain = std::make_shared<quorvel::physics::collision::Mask>();
  a->masks._mask->lastCheckedMask = plain;
  EXPECT_EQ(a->adjustByWidth(false), 5) << "a mask that is not a box: half the frame";

  // A box from 1 to 7 across and 2 to 14 down inside the 10 by 20 frame.
  auto box = std::make_shared<quorvel::physics::collision::Hitbox>(6, 12, 1, 2);
  a->masks._mask->lastCheckedMask = box;
  // The frame's centre is at (5, 10). The box reaches 7 - 5 = 2 to the right of it and 5 - 1 = 4
  // to the left, 14 - 10 = 4 below and 10 - 2 = 8 above. True asks for the right or lower side.
  EXPECT_EQ(a->adjustByWidth(true), 2);
  EXPECT_EQ(a->adjustByWidth(false), 4);
  EXPECT_EQ(a->adjustByHeight(true), 4);
  EXPECT_EQ(a->adjustByHeight(false), 8);

  // Walking right into a wall at 20 stops with the box's right edge there.
  a->resetReal(0.5, 0);
  // The test at 19 is the first to hit, with the actor at 17.5. It then stops at 20 - 2 = 18,
  // where half the frame would have given 15.
  a->occupied = [](double x, double) { return x + 2 > 20; };
  a->record = wall(20, -50, 8, 100);
  a->moveActorBy(30, 0, groups());
  EXPECT_EQ(a->core.realX, 18);
}

TEST_F(ActorMove, SettingThePositionWalksOnlyWhenTheActorAsksForContinuousCollision) {
  struct Case {
    const char* what;
    bool continuous, noCollision;
    double x;  // where the reference point ends
  };
  // A corner at 20 means a reference point at 20 + 5 = 25. A walk towards it ends at the wall
  // instead, at 20 - 5 = 15. The noCollision argument overrides the actor's own wish for
  // continuous collision.
  const std::vector<Case> cases = {
      {"not continuous", false, false, 25},
      {"continuous", true, false, 15},
      {"continuous, no collision", true, true, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = make(Actor::SIMPLE_PHYSICS);
    // setX is given no groups, so a walk can only use the actor's own. Were they null, the
    // continuous case would meet nothing.
    ASSERT_FALSE(a->identity.groupsToCollideWith.isNull()) << "group 3 collides with the tiles";
    a->cacheWidth = a->cacheHeight = 10;
    a->motion.continuousCollision = c.continuous;
    a->occupied = [](double x, double) { return x + 5 > 20; };
    a->record = wall(20, -50, 8, 100);
    a->setX(20, false, c.noCollision);
    EXPECT_EQ(a->core.realX, c.x);
    EXPECT_EQ(a->groupChecks.empty(), !c.continuous || c.noCollision);
  }
}

TEST_F(ActorMove, MovingToAPointOrTowardsItGoesFromTheReferencePoint) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->resetReal(10, 20);
  a->moveActorTo(13, 16);
  EXPECT_EQ(a->core.realX, 13);
  EXPECT_EQ(a->core.realY, 16);

  // The offset (30, 40) is 50 long, so a distance of 10 adds (6, 8) to (13, 16).
  a->moveActorTowards(13 + 30, 16 + 40, 10);
  EXPECT_NEAR(a->core.realX, 19, 1e-9);
  EXPECT_NEAR(a->core.realY, 24, 1e-9);

  // The target is the actor's own place, so the offset has length 0 and gives no direction to
  // scale.
  a->moveActorTowards(a->core.realX, a->core.realY, 10);
  EXPECT_NEAR(a->core.realX, 19, 1e-9) << "no direction, no move";
  EXPECT_NEAR(a->core.realY, 24, 1e-9);

  // The offset (3, 4) is 5 long, so -5 subtracts it once from (19, 24).
  a->moveActorTowards(19 + 3, 24 + 4, -5);
  EXPECT_NEAR(a->core.realX, 16, 1e-9) << "a negative distance goes away from the point";
  EXPECT_NEAR(a->core.realY, 20, 1e-9);
}

TEST_F(ActorMove, AMoveForgetsWhatThePreviousMoveMet) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  auto mine = std::make_shared<Collision>();
  auto theirs = std::make_shared<Collision>();
  // A record is linked to its counterpart for the other actor, and clearing has to mark both.
  mine->linkedCollision = theirs;
  a->masks.simpleCollisions[0] = mine;
  a->collisionsCount = 1;
  a->masks.collidedList.push_back(make(Actor::SIMPLE_PHYSICS));
  a->masks.listChecked = 1;

  // A zero move must return before the clearing, otherwise the records of the last real move would
  // be lost.
  a->moveActorBy(0, 0, groups());
  EXPECT_FALSE(mine->remove) << "a move of nothing does nothing";
  EXPECT_EQ(a->masks.collidedList.size(), 1u);

  // Clearing does not depend on groups: this move passes none and still drops the old records.
  a->moveActorBy(1, 0);
  EXPECT_TRUE(mine->remove);
  EXPECT_TRUE(theirs->remove);
  EXPECT_EQ(a->masks.simpleCollisions.size(), 1u) << "kept, but no longer delivered";
  EXPECT_TRUE(a->masks.collidedList.empty());
  EXPECT_EQ(a->masks.listChecked, 0);
}

}  // namespace
}  // namespace actor_motion
