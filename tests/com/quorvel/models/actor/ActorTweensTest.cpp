/*
 * Checks tweens of an actor's scale, alpha, angle and position against a clock the tests move by
 * hand. Scale and alpha are tweened on the actor itself, while angle and position are tweened on
 * two holders, tweenAngle and tweenLoc, which updateTweenProperties copies to the actor as long as
 * the matching count in core is above zero. A test therefore starts a tween, calls advance to tick
 * the kit, and then calls updateTweenProperties where it wants the step's effect. Completion
 * writes the goal to the actor without that call and clears the count.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/Class.h"
#include "support/ActorTestEngine.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using kit::Actuate;
using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using runtime::Dynamic;
using testing_support::errorOf;

class ActorTweens : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Actuate::resetStatics();
    // The lambda captures the fixture and reads clock on each call, so changing clock is enough to
    // move time for the kit. It must not be called once the fixture is gone.
    kit::SimpleActuator::getTime = [this] { return clock; };
  }
  void TearDown() override {
    Actuate::resetStatics();
    GameDataTest::TearDown();
  }

  // A 32 by 32 actor whose reference point is its frame centre, so that its
  // left-top corner starts at (0, 0).
  ActorPtr make(int32_t mode, bool stationary = false) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    s.physicsMode = mode;
    s.isStationary = stationary;
    auto a = Actor::create(s);
    a->cacheWidth = a->cacheHeight = 32;
    // With a 32 pixel frame the corner is realX - 16, so 16 puts it at 0. The same offset explains
    // later numbers: a move to x 40 ends with realX at 56.
    a->core.realX = a->core.realY = 16;
    // Simple moves meet nobody: collision tests are not what is tested here.
    a->identity.groupsToCollideWith = Dynamic();
    return a;
  }

  // The tween kit's clock moves on and every tween takes one tick.
  void advance(double seconds) {
    // The clock must move before the tick, since the tick reads it. However long the interval, the
    // tweens see one tick, so advance(0.5) on a one-second tween lands straight at its half.
    clock += seconds;
    Actuate::update();
  }

  // Calls by name with a list of dynamic arguments, which lets a test leave trailing arguments out
  // and reach the method's defaults.
  static Dynamic call(const ActorPtr& a, const char* name, std::vector<Dynamic> args) {
    return a->callMethod(name, args);
  }

  // In seconds. Starting away from 0 shows that a tween measures from its own start: one that
  // measured from 0 would be over at its first tick.
  double clock = 50;
  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

TEST_F(ActorTweens, GrowAndFadeRunSideBySideToTheirGoals) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->alpha = 1;
  call(a, "growTo", {Dynamic(2), Dynamic(0.5)});  // one second by default
  call(a, "fadeTo", {Dynamic(0.0)});
  advance(0.5);
  // Half of each way from the starting scale of 1: 1 + (2 - 1) × 0.5 = 1.5 across and 1 + (0.5 -
  // 1) × 0.5 = 0.75 down.
  EXPECT_DOUBLE_EQ(a->core.realScaleX, 1.5);
  EXPECT_DOUBLE_EQ(a->core.realScaleY, 0.75);
  EXPECT_DOUBLE_EQ(a->alpha, 0.5) << "the fade does not take the growth away, nor the growth the fade";
  advance(0.5);
  EXPECT_DOUBLE_EQ(a->core.realScaleX, 2);
  EXPECT_DOUBLE_EQ(a->core.realScaleY, 0.5);
  EXPECT_DOUBLE_EQ(a->alpha, 0);
  // A finished tween leaves the kit in the tick that completes it.
  EXPECT_EQ(Actuate::activeCount(), 0u);

  call(a, "growTo", {});
  advance(1);
  EXPECT_DOUBLE_EQ(a->core.realScaleX, 1) << "growTo without arguments grows back to 1 by 1";
  EXPECT_DOUBLE_EQ(a->core.realScaleY, 1);
}

TEST_F(ActorTweens, TheEasingIsLinearUnlessOneIsGiven) {
  // One fade from alpha 1 to 0. The field halfway is the alpha expected after half the duration,
  // where linear easing gives 0.5. Quadratic ease-in has covered only 0.5 × 0.5 = 0.25 of the way
  // by then, which leaves 0.75.
  struct Case {
    const char* what;
    std::vector<Dynamic> args;
    double halfway;
  };
  const std::vector<Case> cases = {
      {"absent", {Dynamic(0.0)}, 0.5},
      {"null", {Dynamic(0.0), Dynamic(), Dynamic()}, 0.5},
      {"quadratic in", {Dynamic(0.0), Dynamic(2), Dynamic(kit::Quad::easeIn())}, 0.75},
  };
  for (const auto& c : cases) {
    // Empties the kit between cases, and puts the test clock back in after the reset.
    Actuate::resetStatics();
    kit::SimpleActuator::getTime = [this] { return clock; };
    auto a = make(Actor::SIMPLE_PHYSICS);
    a->alpha = 1;
    call(a, "fadeTo", c.args);
    // Mirrors the default under test: an absent or null duration counts as one second. The
    // quadratic case gives 2, so it is looked at after 1 second.
    const double duration = c.args.size() > 1 && !c.args[1].isNull() ? c.args[1].toFloat() : 1;
    advance(duration / 2);
    EXPECT_DOUBLE_EQ(a->alpha, c.halfway) << c.what;
  }
}

TEST_F(ActorTweens, AValueThatIsNoEasingIsATextErrorAndStartsNothing) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  // errorOf gives the text of the error raised, or an empty string if there was none.
  EXPECT_NE(errorOf([&] {
              call(a, "spinTo", {Dynamic(90), Dynamic(1), Dynamic("fast")});
            }).find("not an easing"),
            std::string::npos);
  // The easing has to be checked before the count goes up. A count raised for a tween that never
  // started would have no completion to clear it.
  EXPECT_EQ(a->core.activeAngleTweens, 0);
  EXPECT_NE(errorOf([&] { a->growTo(2, 2, 1, Dynamic(3)); }), "");
  EXPECT_EQ(Actuate::activeCount(), 0u);
}

TEST_F(ActorTweens, NoPositiveDurationSetsTheValuesAtOnceAndStopsTheRunningTween) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  // Reaches scale 2 at the half, so the immediate 0.666 below differs both from where this growth
  // stands and from its goal of 3.
  a->growTo(3, 3, 1);
  advance(0.5);
  a->growTo(0.666, 0.666, 0, Dynamic(kit::Linear::easeNone()));
  EXPECT_DOUBLE_EQ(a->core.realScaleX, 0.666) << "before the kit's next tick";
  EXPECT_DOUBLE_EQ(a->core.realScaleY, 0.666);
  a->fadeTo(0.25, -1);
  EXPECT_DOUBLE_EQ(a->alpha, 0.25);
  // NaN compares false with everything, so a check written as duration <= 0 would miss it. The
  // condition has to ask whether the duration is above zero and treat the rest as immediate.
  a->fadeTo(0.75, std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(a->alpha, 0.75);
  // Takes the clock past the first growth's end. Had that tween survived, the scale would now be
  // 3.
  advance(1);
  EXPECT_DOUBLE_EQ(a->core.realScaleX, 0.666) << "the earlier growth does not come back";
  EXPECT_EQ(Actuate::activeCount(), 0u);
}

TEST_F(ActorTweens, SpinByStartsFromTheActorsAngle) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->core.realAngle = 30;
  call(a, "spinBy", {Dynamic(90)});
  EXPECT_EQ(a->core.activeAngleTweens, 1);
  advance(0.5);
  // 30 + 90 × 0.5 = 75, with the default duration of one second.
  EXPECT_DOUBLE_EQ(a->tweens.tweenAngle->angle, 75);
  EXPECT_DOUBLE_EQ(a->core.realAngle, 30) << "the tween moves the holder; the step hands it to the actor";
}

TEST_F(ActorTweens, ASecondSpinByStartsFromTheAngleReachedSoFar) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->spinBy(90, 1);
  advance(0.5);
  // Without this copy the actor would still be at angle 0, and the second spin would start from
  // there, because spinBy reads the actor's angle and not the holder's.
  a->updateTweenProperties();  // as the per-step update does
  EXPECT_DOUBLE_EQ(a->core.realAngle, 45);
  a->spinBy(90, 1);
  // Starting a spin loads the holder with the actor's angle. The goal is then 45 + 90 = 135, and
  // half of the way there is 90.
  EXPECT_DOUBLE_EQ(a->tweens.tweenAngle->angle, 45);
  advance(0.5);
  EXPECT_DOUBLE_EQ(a->tweens.tweenAngle->angle, 90) << "from 45 towards 135, not from the first goal 90";
  EXPECT_EQ(a->core.activeAngleTweens, 2) << "the first spin was replaced, so it never completes";
  advance(0.5);
  EXPECT_DOUBLE_EQ(a->tweens.tweenAngle->angle, 135);
  EXPECT_DOUBLE_EQ(a->core.realAngle, 135) << "the completion hands the goal to the actor";
  // Two starts raised the count to 2 but one completion brings it to 0, so completion clears the
  // count instead of lowering it by one. Otherwise replaced tweens would leave it above zero for
  // good.
  EXPECT_EQ(a->core.activeAngleTweens, 0);
}

TEST_F(ActorTweens, ASecondMoveReplacesTheFirstAndIsFollowedToItsEnd) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->moveTo(100, 0, 1);
  // Kept to show that the second move uses the same object. The kit replaces a tween when a new
  // one has the same target; with a fresh point the first move would go on running on the old one.
  const auto point = a->tweens.tweenLoc;
  advance(0.5);
  a->updateTweenProperties();  // as the per-step update does
  a->moveTo(0, 200, 2);
  EXPECT_EQ(a->tweens.tweenLoc, point) << "both moves tween the actor's one point";
  EXPECT_DOUBLE_EQ(point->x, 50) << "the second starts where the first had got to";

  // A quarter of the second move's 2 seconds: y is 200 × 0.25 = 50, and x goes from 50 toward 0,
  // reaching 50 - 12.5 = 37.5.
  advance(0.5);
  EXPECT_DOUBLE_EQ(point->y, 50) << "the second runs; the first no longer pulls toward x 100";
  EXPECT_DOUBLE_EQ(point->x, 37.5);
  EXPECT_GT(a->core.activePositionTweens, 0) << "the replaced move never completes, so the count stands";
  a->updateTweenProperties();
  EXPECT_DOUBLE_EQ(a->getY(false), 50) << "the step follows the second move";

  // Together with the half second above this makes the full 2 seconds of the second move.
  advance(1.5);
  EXPECT_EQ(a->core.activePositionTweens, 0) << "the second's completion ends the count";
  EXPECT_DOUBLE_EQ(a->getX(false), 0);
  EXPECT_DOUBLE_EQ(a->getY(false), 200) << "the completion hands the goal to the actor";
}

TEST_F(ActorTweens, AMoveWithoutDurationLandsAtOnce) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->moveTo(40, 60, 0);
  // The goal names the left-top corner, while realX and realY hold the centre under simple
  // physics: 40 + 16 = 56 and 60 + 16 = 76.
  EXPECT_DOUBLE_EQ(a->core.realX, 56);
  EXPECT_DOUBLE_EQ(a->core.realY, 76);
  EXPECT_EQ(a->core.activePositionTweens, 0) << "a move that is over holds nothing in place";
  // Relative to the corner just reached: 40 - 10 = 30 and 60 + 5 = 65.
  a->moveBy(-10, 5, 0);
  EXPECT_DOUBLE_EQ(a->tweens.tweenLoc->x, 30);
  EXPECT_DOUBLE_EQ(a->tweens.tweenLoc->y, 65);
}

TEST_F(ActorTweens, CancelStopsEveryTweenWithoutCompletingAndEmptiesTheCounts) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->alpha = 1;
  a->growTo(2, 2, 1);
  a->fadeTo(0, 1);
  a->spinTo(90, 1);
  // A position tween as moveTo starts it, without going through getX.
  int completions = 0;
  // Raised by hand because the tween below is started directly in the kit, which knows nothing of
  // the actor's counts.
  a->core.activePositionTweens = 1;
  auto ends = Dynamic::stringMap();
  // With x alone among the end values, the tween leaves the point's y untouched.
  ends.set("x", Dynamic(50));
  Actuate::tween(Dynamic(a->tweens.tweenLoc), 1, ends)
      ->ease(kit::Linear::easeNone())
      ->onComplete(Dynamic::function([&](runtime::Args) { return Dynamic(++completions); }));
  // Someone else's tween of the actor goes too: the actor leaves the kit.
  auto rotation = Dynamic::stringMap();
  rotation.set("rotation", Dynamic(180));
  // Its target is the actor itself, as for the growth and the fade, so cancelling by target
  // reaches it too.
  Actuate::tween(Dynamic(a), 1, rotation);

  advance(0.5);
  call(a, "cancelTweens", {});
  EXPECT_EQ(a->core.activeAngleTweens, 0);
  EXPECT_EQ(a->core.activePositionTweens, 0);
  EXPECT_FALSE(Actuate::isActive(Dynamic(a)));
  EXPECT_FALSE(Actuate::isActive(Dynamic(a->tweens.tweenAngle)));
  EXPECT_FALSE(Actuate::isActive(Dynamic(a->tweens.tweenLoc)));
  EXPECT_EQ(Actuate::activeCount(), 0u);

  // Well past the end of each one-second tween, so one that was merely paused or still listed
  // would show up in the values below.
  advance(2);
  EXPECT_DOUBLE_EQ(a->core.realScaleX, 1.5) << "stopped where they were, not completed";
  EXPECT_DOUBLE_EQ(a->alpha, 0.5);
  EXPECT_DOUBLE_EQ(a->tweens.tweenAngle->angle, 45);
  EXPECT_DOUBLE_EQ(a->tweens.tweenLoc->x, 25);
  // Cancelling must not run completion handlers, since for moves and spins these hand the goal to
  // the actor and would make it jump.
  EXPECT_EQ(completions, 0);
}

TEST_F(ActorTweens, CancelStopsAMoveThatReplacedAnother) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->moveTo(100, 0, 1);
  // Replaces the first move before it has ticked. Cancelling has to find the tween that took its
  // place on the same point.
  a->moveTo(0, 100, 1);
  const auto point = a->tweens.tweenLoc;
  advance(0.5);
  a->cancelTweens();
  EXPECT_FALSE(Actuate::isActive(Dynamic(point)));
  EXPECT_EQ(Actuate::activeCount(), 0u);
  // Read after the cancel, so the comparisons below show that nothing moves from then on, wherever
  // the cancel left the actor.
  const double x = a->core.realX, y = a->core.realY, pointY = point->y;
  advance(1);
  EXPECT_DOUBLE_EQ(point->y, pointY) << "neither move goes on";
  EXPECT_DOUBLE_EQ(a->core.realX, x);
  EXPECT_DOUBLE_EQ(a->core.realY, y) << "nor does a completion move the actor";
  EXPECT_EQ(a->core.activePositionTweens, 0);
}

TEST_F(ActorTweens, UnloadingOneTargetLeavesTheOthersRunning) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  auto b = make(Actor::SIMPLE_PHYSICS);
  a->alpha = b->alpha = 1;
  a->fadeTo(0, 1);
  b->fadeTo(0, 1);
  a->spinTo(90, 1);
  advance(0.5);
  const std::vector<Dynamic> target = {Dynamic(a)};
  // Reaches the static method by name, the two calls below natively. The angle holder is a target
  // of its own, so unloading the actor stops the fade but not the spin. A null target is accepted
  // and leaves b's fade running.
  Actor::staticClass().callStatic("actuateUnloadForTarget", target);
  Actor::actuateUnloadForTarget(Dynamic(a->tweens.tweenAngle));
  Actor::actuateUnloadForTarget(Dynamic());
  advance(1);
  EXPECT_DOUBLE_EQ(a->alpha, 0.5) << "forgotten: neither moved on nor completed";
  EXPECT_DOUBLE_EQ(a->tweens.tweenAngle->angle, 45);
  // This is where unloading differs from cancelTweens, which sets the counts to 0.
  EXPECT_EQ(a->core.activeAngleTweens, 1) << "unloading leaves the actor's counts alone";
  EXPECT_DOUBLE_EQ(b->alpha, 0);
}

TEST_F(ActorTweens, BothTweensPlaceANormalBodyAtTheFrameCentreInOneCall) {
  auto a = make(Actor::NORMAL_PHYSICS);
  ASSERT_TRUE(a->core.body);
  // An odd width shows that the half is a whole number: 31 gives 15, not 15.5. The body's x is
  // then (100 + 15 + 2) / 10 = 11.7, at 10 pixels to the metre, and the tolerance is fine enough
  // to tell it from 11.75.
  a->cacheWidth = 31;
  a->cacheHeight = 20;
  a->currOffsetX = 2;
  a->currOffsetY = -3;
  a->tweens.tweenLoc->setTo(100, 50);
  a->tweens.tweenAngle->angle = 90;
  a->core.activePositionTweens = a->core.activeAngleTweens = 1;
  // Cleared here so that the check at the end proves the call itself set it.
  a->core.updateMatrix = false;
  a->updateTweenProperties();
  EXPECT_DOUBLE_EQ(a->core.realX, 100);
  EXPECT_DOUBLE_EQ(a->core.realY, 50);
  EXPECT_DOUBLE_EQ(a->core.realAngle, 90);
  const b2Body* body = a->core.body->body();
  EXPECT_NEAR(body->GetPosition().x, (100 + 15 + 2) / 10.0, 1e-5);
  EXPECT_NEAR(body->GetPosition().y, (50 + 10 - 3) / 10.0, 1e-5);
  EXPECT_NEAR(body->GetAngle(), 1.5707963267948502, 1e-6);
  EXPECT_TRUE(a->core.updateMatrix);
}

TEST_F(ActorTweens, APositionTweenMovesASimpleActorByWhatIsLeft) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  // The corner is at (0, 0), so what is left to go is (10, -4), which takes the centre from 16 to
  // 26 and 12.
  a->tweens.tweenLoc->setTo(10, -4);
  a->core.activePositionTweens = 1;
  a->core.updateMatrix = false;
  a->updateTweenProperties();
  EXPECT_DOUBLE_EQ(a->core.realX, 26);
  EXPECT_DOUBLE_EQ(a->core.realY, 12);
  EXPECT_DOUBLE_EQ(a->core.realAngle, 0) << "no angle tween, no turn";
  EXPECT_TRUE(a->core.updateMatrix);

  a->tweens.tweenAngle->angle = 30;
  a->core.activeAngleTweens = 1;
  a->updateTweenProperties();
  EXPECT_DOUBLE_EQ(a->core.realX, 26) << "already there";
  EXPECT_DOUBLE_EQ(a->core.realAngle, 30);

  // With the position count at 0 the step ignores the point, even though it now holds a different
  // place.
  a->core.activePositionTweens = 0;
  a->tweens.tweenLoc->setTo(90, 90);
  a->tweens.tweenAngle->angle = 60;
  a->updateTweenProperties();
  EXPECT_DOUBLE_EQ(a->core.realX, 26) << "only the angle tween is applied";
  EXPECT_DOUBLE_EQ(a->core.realAngle, 60);
}

TEST_F(ActorTweens, APositionTweenSetsANormalActorsLeftTopCorner) {
  auto a = make(Actor::NORMAL_PHYSICS);
  a->tweens.tweenLoc->setTo(40, 70);
  a->core.activePositionTweens = 1;
  a->updateTweenProperties();
  // The body holds single-precision metres.
  EXPECT_NEAR(a->getX(false), 40, 1e-4);
  EXPECT_NEAR(a->getY(false), 70, 1e-4);
}

TEST_F(ActorTweens, AutoScaleRescalesTheBodyOnlyWhenItApplies) {
  // Each arrange function breaks one condition in a setup that would otherwise rescale, so a case
  // fails only through the condition it names.
  struct Case {
    const char* what;
    std::function<void(Actor&)> arrange;
  };
  const std::vector<Case> unscaled = {
      {"auto-scale off", [](Actor& a) { a.flags.autoScale = false; }},
      {"a scale of 0", [](Actor& a) { a.core.realScaleX = 0; }},
      {"a scale that is not a number", [](Actor& a) { a.core.realScaleY = std::nan(""); }},
      {"the scale the body has", [](Actor& a) { a.core.realScaleX = a.core.realScaleY = 1; }},
      {"no scale built for yet", [](Actor& a) { a.bodyState.bodyScale = nullptr; }},
  };
  for (const auto& c : unscaled) {
    auto a = make(Actor::NORMAL_PHYSICS);
    a->flags.autoScale = true;
    a->bodyState.bodyScale = std::make_shared<kit::Point>(1, 1);
    // Scale 2 against a body built for 1 is the difference that would call for a rescale.
    a->core.realScaleX = a->core.realScaleY = 2;
    c.arrange(*a);
    EXPECT_EQ(errorOf([&] { a->updateTweenProperties(); }), "") << c.what;
    // The last case removes bodyScale, so there is nothing to compare; the point there is that the
    // call raises no error.
    if (a->bodyState.bodyScale) {
      EXPECT_DOUBLE_EQ(a->bodyState.bodyScale->x, 1) << c.what;
    }
  }
  auto still = make(Actor::NORMAL_PHYSICS, true);
  still->bodyState.bodyScale = std::make_shared<kit::Point>(1, 1);
  still->core.realScaleX = 2;
  EXPECT_EQ(errorOf([&] { still->updateTweenProperties(); }), "") << "a static body keeps its shapes";
  EXPECT_DOUBLE_EQ(still->bodyState.bodyScale->x, 1);
}

TEST_F(ActorTweens, AutoScaleFollowsAGrowingActor) {
  auto a = make(Actor::NORMAL_PHYSICS);
  a->flags.autoScale = true;
  a->bodyState.bodyScale = std::make_shared<kit::Point>(1, 1);
  a->growTo(3, 2, 1);
  advance(0.5);
  a->updateTweenProperties();
  // Half of the growth: 1 + (3 - 1) × 0.5 = 2 and 1 + (2 - 1) × 0.5 = 1.5. The step rescales to
  // the current scale, not to the goal, and records it as the body's.
  EXPECT_DOUBLE_EQ(a->bodyState.bodyScale->x, 2);
  EXPECT_DOUBLE_EQ(a->bodyState.bodyScale->y, 1.5);
}

TEST_F(ActorTweens, AHolderWrittenNullByNameIsATextErrorNotACrash) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->setField("tweenAngle", Dynamic());
  EXPECT_NE(errorOf([&] { a->spinTo(10); }), "");
  a->setField("tweenLoc", Dynamic());
  // The step looks at the point only while this count is above zero, so without it the null holder
  // would go unnoticed.
  a->core.activePositionTweens = 1;
  EXPECT_NE(errorOf([&] { a->updateTweenProperties(); }), "");
}

}  // namespace
