// The actor's per-step update: which actors it runs for, how simple and
// minimal motion integrate speeds and gravity, how the body is followed and
// when the drawing transform is marked for rebuilding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "ActorMotionFixture.h"

namespace {

using actor_motion::ActorMotionTest;
using quorvel::models::Actor;
using runtime::Dynamic;

class ActorUpdate : public ActorMotionTest {
 protected:
  // Counts the calls of the actor's when-updated listeners and the
  // elapsed times they were given.
  void listenUpdates(Actor& a) {
    a.listeners.whenUpdatedListeners.asArray().items.push_back(Dynamic::function([this](runtime::Args args) {
      updates.push_back(args[0].toFloat());
      return Dynamic();
    }));
  }
  // Shared by the actors a test makes, so tests with several cases clear it before each one.
  std::vector<double> updates;
};

TEST_F(ActorUpdate, UpdateSkipsHeadsUpAndAlwaysSimulatingActorsTheEngineStepDoesNot) {
  // The two flags matter to update alone. innerUpdate, called directly, runs for all three actors,
  // which is how the engine's step can drive those that update passes over.
  struct Case {
    std::string name;
    bool hud, always;
    bool updatedByUpdate;
  };
  for (const Case& c : std::vector<Case>{
           {"plain", false, false, true}, {"heads-up", true, false, false}, {"always simulates", false, true, false}}) {
    SCOPED_TRACE(c.name);
    auto a = make(Actor::SIMPLE_PHYSICS, 50, 50);
    a->core.isHUD = c.hud;
    a->core.alwaysSimulate = c.always;
    updates.clear();
    listenUpdates(*a);
    a->update(10);
    EXPECT_EQ(updates.size(), c.updatedByUpdate ? 1u : 0u);
    updates.clear();
    a->innerUpdate(10, false);
    EXPECT_EQ(updates, std::vector<double>{10});
  }
}

// Any one of these flags stops innerUpdate before listeners and motion alike. The speed of 10
// would otherwise shift the actor by 1 pixel.
TEST_F(ActorUpdate, NothingRunsForAnActorThatIsGoingOrGone) {
  for (const std::string flag : {"paused", "isCamera", "dying", "dead", "destroyed"}) {
    SCOPED_TRACE(flag);
    auto a = make(Actor::SIMPLE_PHYSICS, 50, 50);
    a->core.xSpeed = 10;
    updates.clear();
    listenUpdates(*a);
    if (flag == "paused") a->core.paused = true;
    if (flag == "isCamera") a->core.isCamera = true;
    if (flag == "dying") a->core.dying = true;
    if (flag == "dead") a->core.dead = true;
    if (flag == "destroyed") a->core.destroyed = true;
    const double x = a->core.realX;
    a->innerUpdate(10, false);
    EXPECT_TRUE(updates.empty());
    EXPECT_DOUBLE_EQ(a->core.realX, x);
  }
}

TEST_F(ActorUpdate, MinimalPhysicsMovesBySpeedsWithoutGravityOrUpdateListeners) {
  engine.gravity[0] = 0;
  engine.gravity[1] = 30;
  auto a = make(Actor::MINIMAL_PHYSICS, 50, 50);
  listenUpdates(*a);
  a->core.xSpeed = 10;
  a->core.ySpeed = -20;
  a->core.rSpeed = 90;
  const double x = a->core.realX, y = a->core.realY;
  a->innerUpdate(10, true);
  // A speed is physics units (10 pixels) per second: 0.1 × speed pixels per 10 ms step.
  EXPECT_DOUBLE_EQ(a->core.realX, x + 1);
  EXPECT_DOUBLE_EQ(a->core.realY, y - 2);
  // Angular speed is in degrees per second and has no pixel factor: 90 × 0.01 s = 0.9.
  EXPECT_DOUBLE_EQ(a->core.realAngle, 0.9);
  EXPECT_DOUBLE_EQ(a->core.ySpeed, -20) << "no gravity under minimal physics";
  EXPECT_TRUE(updates.empty());
}

TEST_F(ActorUpdate, TheStepSizeScalesTheMoveButNotTheSpeed) {
  auto a = make(Actor::MINIMAL_PHYSICS, 50, 50);
  // Motion is counted in steps, elapsed time over step size. Here 20 / 20 is one step, and one
  // step at speed 10 is 10 × 0.1 = 1 pixel, just as 10 ms is with a step of 10.
  engine.stepMs = 20;
  a->core.xSpeed = 10;
  const double x = a->core.realX;
  a->internalUpdate(20, true);
  engine.stepMs = 10;
  EXPECT_DOUBLE_EQ(a->core.realX, x + 1);
}

TEST_F(ActorUpdate, SimplePhysicsGravityGrowsTheSpeedsUnlessIgnoredOrHeadsUp) {
  engine.gravity[0] = 10;
  engine.gravity[1] = 20;
  // The speeds start at 0 and gain gravity × 0.01 in a 10 ms step: 10 gives 0.1 and 20 gives 0.2.
  // Either flag keeps them at 0.
  struct Case {
    std::string name;
    bool ignore, hud;
    double xSpeed, ySpeed;
  };
  for (const Case& c : std::vector<Case>{{"falls", false, false, 0.1, 0.2},
                                         {"ignores gravity", true, false, 0, 0},
                                         {"heads-up", false, true, 0, 0}}) {
    SCOPED_TRACE(c.name);
    auto a = make(Actor::SIMPLE_PHYSICS, 50, 50);
    a->core.ignoreGravity = c.ignore;
    a->core.isHUD = c.hud;
    a->internalUpdate(10, true);
    EXPECT_DOUBLE_EQ(a->core.xSpeed, c.xSpeed);
    EXPECT_DOUBLE_EQ(a->core.ySpeed, c.ySpeed);
  }
}

TEST_F(ActorUpdate, FixedRotationKeepsTheAngleAtZero) {
  auto a = make(Actor::SIMPLE_PHYSICS, 50, 50);
  a->core.fixedRotation = true;
  a->core.realAngle = 30;
  // Would turn the actor by 4 degrees a step. Fixed rotation has to clear the speed as well as the
  // angle, and the loop shows that nothing builds up over several steps.
  a->core.rSpeed = 400;
  for (int i = 0; i < 3; ++i) {
    a->innerUpdate(10, true);
    EXPECT_DOUBLE_EQ(a->core.realAngle, 0);
    EXPECT_DOUBLE_EQ(a->core.rSpeed, 0);
  }
}

TEST_F(ActorUpdate, NormalPhysicsFollowsTheBodyUnlessPaused) {
  auto a = make(Actor::NORMAL_PHYSICS, 50, 50);
  ASSERT_TRUE(a->core.body);
  // Moves the Box2D body behind the actor's back, so realX and realY are out of date until an
  // update copies them. Position is in metres and the angle in radians: 12 becomes 120 pixels, and
  // 0.5 becomes about 28.65 degrees.
  a->core.body->body()->SetTransform(b2Vec2(12, 7), 0.5f);
  a->core.paused = true;
  const double x = a->core.realX, y = a->core.realY;
  // No time passes, so a change of position could come only from following the body.
  a->internalUpdate(0, false);
  EXPECT_DOUBLE_EQ(a->core.realX, x);
  EXPECT_DOUBLE_EQ(a->core.realY, y);

  a->core.paused = false;
  a->internalUpdate(0, false);
  EXPECT_NEAR(a->core.realX, 120, 1e-4);
  EXPECT_NEAR(a->core.realY, 70, 1e-4);
  EXPECT_NEAR(a->core.realAngle, 0.5 * 57.29577951308402, 1e-4);
}

TEST_F(ActorUpdate, MarksTheTransformOnlyWhenSomethingChanged) {
  auto a = make(Actor::MINIMAL_PHYSICS, 50, 50);
  // The first update records the current values as the last ones seen. Without it the next update
  // could report a change left over from making the actor.
  a->internalUpdate(10, true);
  a->core.updateMatrix = false;
  a->internalUpdate(10, true);
  EXPECT_FALSE(a->core.updateMatrix) << "nothing moved";

  // The changes are applied one after another to the same actor, so each must be recorded by its
  // own update before the next one is tried.
  struct Change {
    std::string name;
    void (*apply)(Actor&);
  };
  for (const Change& c : std::vector<Change>{{"x", [](Actor& x) { x.core.realX += 1; }},
                                             {"y", [](Actor& x) { x.core.realY += 1; }},
                                             {"angle", [](Actor& x) { x.core.realAngle += 1; }},
                                             {"scale x", [](Actor& x) { x.core.realScaleX += 1; }},
                                             {"scale y", [](Actor& x) { x.core.realScaleY += 1; }}}) {
    SCOPED_TRACE(c.name);
    c.apply(*a);
    a->core.updateMatrix = false;
    a->internalUpdate(10, true);
    EXPECT_TRUE(a->core.updateMatrix);
    // The flag is cleared by hand because an update sets it but does not take it back when nothing
    // changed.
    a->core.updateMatrix = false;
    a->internalUpdate(10, true);
    EXPECT_FALSE(a->core.updateMatrix) << "the new value is the last one now";
  }
}

TEST_F(ActorUpdate, AValueThatIsNotANumberCountsAsChangedAndDoesNotStick) {
  auto a = make(Actor::MINIMAL_PHYSICS, 50, 50);
  a->internalUpdate(10, true);
  a->core.realX = std::numeric_limits<double>::quiet_NaN();
  // NaN is unequal even to itself, so comparing with the last value reports a change at each step,
  // including the second, where both sides are NaN.
  for (int i = 0; i < 2; ++i) {
    a->core.updateMatrix = false;
    a->internalUpdate(10, true);
    EXPECT_TRUE(a->core.updateMatrix) << "step " << i;
  }
  // The last value is still NaN, so 60 differs from it once. That update stores 60, and the next
  // comparison finds them equal.
  a->core.realX = 60;
  a->core.updateMatrix = false;
  a->internalUpdate(10, true);
  EXPECT_TRUE(a->core.updateMatrix) << "back to a number is a change";
  a->core.updateMatrix = false;
  a->internalUpdate(10, true);
  EXPECT_FALSE(a->core.updateMatrix) << "and then it settles";
}

TEST_F(ActorUpdate, TheScreenStateIsCheckedOnlyForActorsWithPositionListeners) {
  auto a = make(Actor::MINIMAL_PHYSICS, 50, 50);
  int heard = 0;
  // Puts the listener straight into the list, which leaves positionListenerCount at 0. The update
  // goes by the count and not by the list's length, so the check is skipped until the count is
  // raised.
  a->listeners.positionListeners.asArray().items.push_back(Dynamic::function([&](runtime::Args) {
    ++heard;
    return Dynamic();
  }));
  a->innerUpdate(10, true);
  EXPECT_EQ(heard, 0) << "a list the actor's scripts did not register through is not counted";
  a->listeners.positionListenerCount = 1;
  a->innerUpdate(10, true);
  EXPECT_EQ(heard, 1);

  auto b = make(Actor::MINIMAL_PHYSICS, 50, 50);
  int engineHeard = 0;
  auto list = Dynamic::array({Dynamic::function([&](runtime::Args) {
    ++engineHeard;
    return Dynamic();
  })});
  // The table is keyed by the group number plus 1000000. Actor b has no listeners of its own, so
  // the engine's entry alone must be enough to make the check run.
  engine.listenerTables["typeGroupPositionListeners"].push_back({Dynamic(b->groupID + 1000000), list});
  b->innerUpdate(10, true);
  EXPECT_EQ(engineHeard, 1) << "the engine's group listeners make the check run";
}

}  // namespace
