// Position reads and writes of actors in each physics mode, angles, the
// calls by name, and the positions and moves that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ActorMotionFixture.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"

namespace actor_motion {
namespace {

using testing_support::errorOf;

// Both constants live at namespace scope, so the lambdas in the table of refused calls can use
// them without a capture, unlike the local limits there.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The corner is reference - floor(size / 2) - offset, on each axis. For the body with an offset
// that is 100 - 15 - 2 = 83 across and 100 - 10 + 3 = 93 down. Rounding comes last: 100.6 - 15 + 1
// = 86.6 reads as 87.
TEST_F(ActorMotionTest, TheLeftTopCornerIsTheReferenceLessTheFlooredHalfSizeAndTheOrigin) {
  struct Case {
    const char* what;
    int32_t mode;
    double reference;  // realX / realY, or the body position in pixels
    double width, height, offsetX, offsetY;
    double x, y;  // unrounded
    double roundX, roundY;
  };
  const std::vector<Case> cases = {
      {"body, odd width", Actor::NORMAL_PHYSICS, 100, 31, 20, 0, 0, 85, 90, 85, 90},
      {"body, origin offset", Actor::NORMAL_PHYSICS, 100, 31, 21, 2, -3, 83, 93, 83, 93},
      {"simple", Actor::SIMPLE_PHYSICS, 100.4, 32, 21, 0, 0, 84.4, 90.4, 84, 90},
      {"simple, offset", Actor::SIMPLE_PHYSICS, 100.6, 31, 20, -1, 1, 86.6, 89.6, 87, 90},
      {"minimal", Actor::MINIMAL_PHYSICS, 100.4, 32, 21, 0, 0, 84.4, 90.4, 84, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = make(c.mode, c.reference, c.reference);
    // Both sources of the position get the same value, so one table serves actors with a body and
    // actors without.
    a->core.realX = a->core.realY = c.reference;
    a->cacheWidth = c.width;
    a->cacheHeight = c.height;
    a->currOffsetX = c.offsetX;
    a->currOffsetY = c.offsetY;
    // The tolerance is wide because Box2D keeps positions in single precision and in units of 10
    // pixels.
    EXPECT_NEAR(a->getX(false), c.x, 1e-4);
    EXPECT_NEAR(a->getY(false), c.y, 1e-4);
    EXPECT_EQ(a->getX(), c.roundX);
    EXPECT_EQ(a->getY(), c.roundY);
  }
}

// The reference point is set to 0 while the body stays at (100, 50). The results 100 - 15 and 50 -
// 0 can only come from the body; the reference point would give -15 and 0.
TEST_F(ActorMotionTest, ABodyIsWhereTheActorIsNotItsReferencePoint) {
  auto a = make(Actor::NORMAL_PHYSICS, 100, 50);
  a->core.realX = a->core.realY = 0;  // not followed yet
  a->cacheWidth = 31;
  EXPECT_EQ(a->getX(), 85);
  EXPECT_EQ(a->getY(), 50);
}

// Half the size is not floored here: 100 - 15.5 = 84.5 and 100 - 7.5 = 92.5, which round up to 85
// and 93. An ordinary actor with the same numbers would be at 100 - 15 - 4 = 81 across.
TEST_F(ActorMotionTest, RegionsAndTerrainRegionsTakeExactlyHalfTheirSizeFromTheBodyCentre) {
  for (bool terrain : {false, true}) {
    SCOPED_TRACE(terrain ? "terrain region" : "region");
    auto a = make(Actor::NORMAL_PHYSICS, 100, 100);
    (terrain ? a->core.isTerrainRegion : a->core.isRegion) = true;
    a->cacheWidth = 31;
    a->cacheHeight = 15;
    a->currOffsetX = a->currOffsetY = 4;  // not taken off
    EXPECT_NEAR(a->getX(false), 84.5, 1e-4);
    EXPECT_NEAR(a->getY(false), 92.5, 1e-4);
    EXPECT_EQ(a->getX(), 85);
    EXPECT_EQ(a->getY(), 93);
  }
}

// The mode alone does not decide where the position lives. Without a body, reads and writes fall
// back to the reference point: 40 - 5 = 35 when read, and 100 + 5 = 105 after the write, with the
// collision box starting at 100.
TEST_F(ActorMotionTest, WithoutABodyANormalActorIsPlacedByItsReferencePoint) {
  auto a = make(Actor::NORMAL_PHYSICS);
  a->core.body = nullptr;  // as an actor built on a mask
  a->core.realX = 40;
  a->cacheWidth = 10;
  EXPECT_EQ(a->getX(), 35);
  a->setX(100);
  EXPECT_EQ(a->core.realX, 105);
  EXPECT_EQ(a->colX, 100);
  EXPECT_EQ(a->getXCenter(), 105);
}

// The centre takes off only the origin offset, not half the size: 100.4 - 1 = 99.4 and 50.2 + 1 =
// 51.2. With a body the same sums come back as 99 and 51.
TEST_F(ActorMotionTest, TheCentreIsTheReferenceLessTheOriginAndABodysIsRounded) {
  auto simple = make(Actor::SIMPLE_PHYSICS);
  simple->core.realX = 100.4;
  simple->core.realY = 50.2;
  simple->currOffsetX = 1;
  simple->currOffsetY = -1;
  EXPECT_NEAR(simple->getXCenter(), 99.4, 1e-9);
  EXPECT_NEAR(simple->getYCenter(), 51.2, 1e-9);

  auto normal = make(Actor::NORMAL_PHYSICS, 100.4, 50.2);
  normal->currOffsetX = 1;
  normal->currOffsetY = -1;
  EXPECT_EQ(normal->getXCenter(), 99);
  EXPECT_EQ(normal->getYCenter(), 51);
}

TEST_F(ActorMotionTest, TheScreenPositionTakesOffTheCameraUnlessTheActorIsOnTheHud) {
  // SCALE is global to the engine; the fixture's TearDown puts the saved settings back, so the
  // change does not reach other tests.
  quorvel::settings::EngineSettings::s.SCALE = 2;
  engine.screenValues.cameraX = 200;  // screen pixels
  engine.screenValues.cameraY = 60;
  auto a = make(Actor::SIMPLE_PHYSICS);
  // The camera is divided by SCALE before it is taken off, and the actor's own position is
  // rounded: 150 - 200 / 2 = 50 across and 81 - 60 / 2 = 51 down.
  a->core.realX = 150.4;
  a->core.realY = 80.6;
  EXPECT_EQ(a->getScreenX(), 150 - 100);
  EXPECT_EQ(a->getScreenY(), 81 - 30);
  a->core.isHUD = true;
  EXPECT_EQ(a->getScreenX(), 150);
  EXPECT_EQ(a->getScreenY(), 81);
}

// setX and setY in each mode, and setXY, which does both in one go.
TEST_F(ActorMotionTest, SettingTheCornerMovesTheReferenceOrTheBodyByMode) {
  struct Case {
    const char* what;
    int32_t mode;
    // A region's setter writes the body position directly, without adding half the size or the
    // offset, so setX(85) puts the body at 85 and not at 102.
    bool region;
    std::function<void(Actor&)> set;
    double x, y;  // reference point afterwards, in pixels (the body's for normal actors)
  };
  // Width 31 and height 20 with origin offset (2, -3): the corner lies
  // (17, 7) from the reference point.
  const std::vector<Case> cases = {
      {"simple setX", Actor::SIMPLE_PHYSICS, false, [](Actor& a) { a.setX(84.4); }, 101.4, 7},
      {"simple setY", Actor::SIMPLE_PHYSICS, false, [](Actor& a) { a.setY(84.4); }, 17, 91.4},
      {"simple setXY", Actor::SIMPLE_PHYSICS, false, [](Actor& a) { a.setXY(10, 20); }, 27, 27},
      {"minimal setX", Actor::MINIMAL_PHYSICS, false, [](Actor& a) { a.setX(84.4); }, 101.4, 7},
      {"minimal setY", Actor::MINIMAL_PHYSICS, false, [](Actor& a) { a.setY(84.4); }, 17, 91.4},
      {"minimal setXY", Actor::MINIMAL_PHYSICS, false, [](Actor& a) { a.setXY(10, 20); }, 27, 27},
      {"body setX", Actor::NORMAL_PHYSICS, false, [](Actor& a) { a.setX(85); }, 102, 0},
      {"body setY", Actor::NORMAL_PHYSICS, false, [](Actor& a) { a.setY(85); }, 0, 92},
      {"body setXY", Actor::NORMAL_PHYSICS, false, [](Actor& a) { a.setXY(10, 20); }, 27, 27},
      {"region setX", Actor::NORMAL_PHYSICS, true, [](Actor& a) { a.setX(85); }, 85, 0},
      {"region setY", Actor::NORMAL_PHYSICS, true, [](Actor& a) { a.setY(85); }, 0, 85},
      {"region setXY", Actor::NORMAL_PHYSICS, true, [](Actor& a) { a.setXY(10, 20); }, 10, 20},
  };
  // The offset (17, 7) is 15 + 2 across and 10 - 3 down. A simple setX(84.4) therefore gives 101.4
  // and leaves y at 7, while a body's setX(85) gives 102 and leaves y at 0, where the body was
  // created.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = make(c.mode);
    a->core.isRegion = c.region;
    a->cacheWidth = 31;
    a->cacheHeight = 20;
    a->currOffsetX = 2;
    a->currOffsetY = -3;
    if (c.mode != Actor::NORMAL_PHYSICS) a->resetReal(17, 7);  // the corner at (0, 0)
    // Cleared just before the call, so that the flag found afterwards was raised by the setter and
    // not by the set-up.
    a->core.updateMatrix = false;
    c.set(*a);
    EXPECT_TRUE(a->core.updateMatrix);
    if (c.mode == Actor::NORMAL_PHYSICS) {
      // One Box2D unit is 10 pixels.
      EXPECT_NEAR(bodyAt(*a).x * 10, c.x, 1e-4);
      EXPECT_NEAR(bodyAt(*a).y * 10, c.y, 1e-4);
    } else {
      EXPECT_NEAR(a->core.realX, c.x, 1e-9);
      EXPECT_NEAR(a->core.realY, c.y, 1e-9);
      // The collision box follows the reference point.
      EXPECT_NEAR(a->colX, c.x - 17, 1e-9);
      EXPECT_NEAR(a->colY, c.y - 7, 1e-9);
    }
  }
}

// The velocity is read once, after all three setters. In the kept case each of them has to leave
// it alone for (3, 4) to survive.
TEST_F(ActorMotionTest, ABodyKeepsItsSpeedUnlessTheSetterResetsIt) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "kept");
    auto a = make(Actor::NORMAL_PHYSICS);
    a->core.body->setLinearVelocity(3, 4);
    a->setX(10, reset);
    a->setY(10, reset);
    a->setXY(10, 10, reset);
    const b2Vec2 v = a->core.body->body()->GetLinearVelocity();
    EXPECT_EQ(v.x, reset ? 0.f : 3.f);
    EXPECT_EQ(v.y, reset ? 0.f : 4.f);
  }
}

TEST_F(ActorMotionTest, ASnapOnSetMakesTheDrawnPositionJump) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->cacheWidth = a->cacheHeight = 10;
  // The value -7 is one that no setter here would produce, so it shows whether the drawn position
  // was touched.
  a->motion.drawX = a->motion.drawY = -7;
  a->setX(20);
  EXPECT_EQ(a->motion.drawX, -7) << "without a snap the drawn position eases";
  a->motion.snapOnSet = true;
  a->setXY(30, 40);
  // The snap copies the reference point, not the corner: 30 + 5 = 35 and 40 + 5 = 45.
  EXPECT_EQ(a->motion.drawX, 35);
  EXPECT_EQ(a->motion.drawY, 45);
}

TEST_F(ActorMotionTest, ThePlacementPutsTheCornerAtTheGivenPointWithoutMeetingAnything) {
  auto simple = make(Actor::SIMPLE_PHYSICS);
  simple->cacheWidth = 32;
  simple->cacheHeight = 16;
  // Continuous collision and a fully occupied plane would make a plain set walk and test. The
  // placement has to skip both, which the empty groupChecks confirms.
  simple->motion.continuousCollision = true;
  simple->occupied = [](double, double) { return true; };
  simple->setLocation(50, 60);
  EXPECT_EQ(simple->getX(), 50);
  EXPECT_EQ(simple->getY(), 60);
  EXPECT_EQ(simple->core.realX, 66);
  EXPECT_TRUE(simple->groupChecks.empty());

  auto normal = make(Actor::NORMAL_PHYSICS);
  normal->cacheWidth = 32;
  normal->cacheHeight = 16;
  normal->setLocation(50, 60);
  // The body lies half the size from the corner: (50 + 16) / 10 = 6.6 and (60 + 8) / 10 = 6.8.
  EXPECT_NEAR(bodyAt(*normal).x, 6.6, 1e-5);
  EXPECT_NEAR(bodyAt(*normal).y, 6.8, 1e-5);
  EXPECT_EQ(normal->getX(), 50);
}

TEST_F(ActorMotionTest, TheCentreSettersTakeHalfTheActorsWidthOff) {
  auto a = make(Actor::MINIMAL_PHYSICS);
  // Two sizes are needed: the centre setter halves what getWidth() and getHeight() return, while
  // the corner sums use the cached size. They agree here, so the corner 100 - 10 = 90 leads back
  // to a reference point of 100.
  a->width = 20;
  a->height = 8;
  a->cacheWidth = 20;
  a->cacheHeight = 8;
  a->setXCenter(100);
  a->setYCenter(50);
  EXPECT_EQ(a->getX(), 90);
  EXPECT_EQ(a->getY(), 46);
  EXPECT_EQ(a->core.realX, 100);
}

// resetReal moves the reference point and the collision box, to 100 - 15 - 2 = 83 and 50 - 4 + 1 =
// 47. The body stays at 40 pixels, so a caller who wants to move a normal actor needs a position
// setter instead.
TEST_F(ActorMotionTest, TheReferencePointCarriesTheCollisionBoxButNotTheBody) {
  auto a = make(Actor::NORMAL_PHYSICS, 40, 40);
  a->cacheWidth = 31;
  a->cacheHeight = 9;
  a->currOffsetX = 2;
  a->currOffsetY = -1;
  a->resetReal(100, 50);
  EXPECT_EQ(a->core.realX, 100);
  EXPECT_EQ(a->core.realY, 50);
  EXPECT_EQ(a->colX, 100 - 15 - 2);
  EXPECT_EQ(a->colY, 50 - 4 + 1);
  EXPECT_NEAR(bodyAt(*a).x, 4, 1e-6);
}

TEST_F(ActorMotionTest, AnglesAreDegreesOnTheActorAndRadiansOnTheBody) {
  auto body = make(Actor::NORMAL_PHYSICS);
  body->setAngle(90, false);
  // The body keeps single precision: 90 * 0.01745329251994278 as a float.
  EXPECT_FLOAT_EQ(body->core.body->body()->GetAngle(), 1.5707963267948502);
  EXPECT_EQ(body->core.realAngle, 0) << "the body's angle reaches realAngle in the per-step update";
  // Radians are the default unit, and a second argument of false means degrees. The body goes from
  // about 1.571 to 2.071 here, and turning back by 90 degrees leaves 0.5.
  body->rotate(0.5);
  EXPECT_FLOAT_EQ(body->getAngle(), 2.0707963267948502);
  body->rotate(-90, false);
  EXPECT_NEAR(body->getAngle(), 0.5, 1e-6);

  auto simple = make(Actor::SIMPLE_PHYSICS);
  simple->setAngle(90, false);
  EXPECT_EQ(simple->core.realAngle, 90);
  // The engine's own constant, not pi / 2.
  EXPECT_EQ(simple->getAngle(), 1.5707963267948502);
  simple->setAngle(1);
  // Without a body the angle is stored in degrees, so the 1 radian set here is converted on the
  // way in and getAngle converts back on the way out.
  EXPECT_EQ(simple->core.realAngle, 57.29577951308402);
  simple->rotate(10, false);
  simple->rotate(0.5);
  // Both turns add up in degrees: 57.296 + 10 + 28.648 is about 95.944. The comparison allows for
  // the rounding of the last digits.
  EXPECT_DOUBLE_EQ(simple->core.realAngle, 57.29577951308402 + 10 + 0.5 * 57.29577951308402);
}

TEST_F(ActorMotionTest, SettingTheAngleRedrawsTheActorButTurningItWaitsForTheStep) {
  for (int32_t mode : {Actor::NORMAL_PHYSICS, Actor::SIMPLE_PHYSICS}) {
    SCOPED_TRACE(mode);
    auto a = make(mode);
    a->core.updateMatrix = false;
    // The turn has to be tried first: setAngle raises the flag, and nothing in between would lower
    // it again.
    a->rotate(1);
    EXPECT_FALSE(a->core.updateMatrix);
    a->setAngle(1);
    EXPECT_TRUE(a->core.updateMatrix);
  }
}

// A call by name must fill in the same defaults as a direct call: rounding for getX, radians for
// setAngle and rotate, and no groups for moveActorBy. The steps build on each other, so the
// position and angle left by one call are the start of the next.
TEST_F(ActorMotionTest, CallsByNameTakeTheOptionalArgumentsDefaults) {
  auto a = make(Actor::SIMPLE_PHYSICS);
  a->core.realX = 100.4;
  a->cacheWidth = 32;
  EXPECT_EQ(a->callMethod("getX", {}).toFloat(), 84);
  EXPECT_NEAR(a->callMethod("getX", std::vector<Dynamic>{Dynamic(false)}).toFloat(), 84.4, 1e-9);

  a->callMethod("setAngle", std::vector<Dynamic>{Dynamic(1)});
  EXPECT_EQ(a->core.realAngle, 57.29577951308402) << "radians by default";
  a->callMethod("setAngle", std::vector<Dynamic>{Dynamic(90), Dynamic(false)});
  EXPECT_EQ(a->core.realAngle, 90);
  a->callMethod("rotate", std::vector<Dynamic>{Dynamic(10), Dynamic(false)});
  EXPECT_EQ(a->core.realAngle, 100);

  a->callMethod("moveActorBy", std::vector<Dynamic>{Dynamic(2.5), Dynamic(1)});
  EXPECT_NEAR(a->core.realX, 102.9, 1e-9);
  a->callMethod("setXY", std::vector<Dynamic>{Dynamic(0), Dynamic(0)});
  EXPECT_EQ(a->getX(false), 0);
  // The angle is still the 100 degrees left by the turn above, since moving and placing do not
  // change it.
  EXPECT_NEAR(a->callMethod("getAngle", {}).toFloat(), 100 * 0.01745329251994278, 1e-12);
}

// A position or move that is not a finite number of pixels, or lies beyond
// the bounds, is refused by name and leaves the actor where it was.
TEST_F(ActorMotionTest, NonFiniteAndFarOffPositionsAndMovesAreRefused) {
  struct Case {
    const char* operation;
    std::function<void(Actor&)> call;
  };
  // One and a half times the limit is past the bound in either direction, without relying on how
  // the exact limit itself is treated.
  const double far = Actor::MAX_COORDINATE * 1.5;
  const double long_ = Actor::MAX_MOVE * 1.5;
  // The name is that of the method the test calls, even where it is built on another one:
  // moveActorTo must not report moveActorBy, nor setXCenter report setX. The cases also cover
  // stepping and noCollision, which must not get around the check.
  const std::vector<Case> cases = {
      {"moveActorBy", [](Actor& a) { a.moveActorBy(NaN, 0); }},
      {"moveActorBy", [](Actor& a) { a.moveActorBy(0, Inf); }},
      {"moveActorBy", [](Actor& a) { a.moveActorBy(-Inf, 1); }},
      {"moveActorBy", [&](Actor& a) { a.moveActorBy(long_, 0, Dynamic::array(), true); }},
      {"moveActorBy", [&](Actor& a) { a.moveActorBy(0, -long_); }},
      {"moveActorTo", [](Actor& a) { a.moveActorTo(NaN, 0); }},
      {"moveActorTo", [&](Actor& a) { a.moveActorTo(0, far); }},
      {"moveActorTowards", [](Actor& a) { a.moveActorTowards(10, 10, NaN); }},
      {"moveActorTowards", [&](Actor& a) { a.moveActorTowards(10, 10, long_); }},
      {"moveActorTowards", [](Actor& a) { a.moveActorTowards(Inf, 10, 1); }},
      {"setX", [](Actor& a) { a.setX(NaN); }},
      {"setX", [&](Actor& a) { a.setX(-far); }},
      {"setY", [](Actor& a) { a.setY(Inf); }},
      {"setXY", [](Actor& a) { a.setXY(0, NaN, false, true); }},
      {"setXY", [&](Actor& a) { a.setXY(far, 0); }},
      {"setLocation", [](Actor& a) { a.setLocation(-Inf, 0); }},
      {"setXCenter", [](Actor& a) { a.setXCenter(NaN); }},
      {"setYCenter", [&](Actor& a) { a.setYCenter(far); }},
  };
  for (int32_t mode : {Actor::NORMAL_PHYSICS, Actor::SIMPLE_PHYSICS, Actor::MINIMAL_PHYSICS}) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const auto& c = cases[i];
      SCOPED_TRACE(std::string(c.operation) + " case " + std::to_string(i) + " mode " + std::to_string(mode));
      auto a = make(mode, 30, 40);
      // The body is placed by the set-up, but the reference point of a normal actor does not
      // follow it by itself, so it is set here to give each mode the same start.
      a->resetReal(30, 40);
      const std::string error = errorOf([&] { c.call(*a); });
      // The name and ID come from make and setup. The closing colon matters: without it, setX
      // would also match a message about setXY or setXCenter.
      EXPECT_NE(error.find("Actor Hero (5)." + std::string(c.operation) + ":"), std::string::npos) << error;
      EXPECT_EQ(a->core.realX, 30);
      EXPECT_EQ(a->core.realY, 40);
      // Actors with a body are checked twice, as a refused call must move neither the reference
      // point nor the body, which stays at (30, 40) / 10.
      if (a->core.body) {
        EXPECT_NEAR(bodyAt(*a).x, 3, 1e-6);
        EXPECT_NEAR(bodyAt(*a).y, 4, 1e-6);
      }
    }
  }
}

TEST_F(ActorMotionTest, TheParkingPlaceOfRecycledActorsIsWithinReach) {
  for (int32_t mode : {Actor::NORMAL_PHYSICS, Actor::SIMPLE_PHYSICS, Actor::MINIMAL_PHYSICS}) {
    SCOPED_TRACE(mode);
    auto a = make(mode);
    a->cacheWidth = a->cacheHeight = 32;
    // The second set travels from one far corner to the other, so a distance of two million pixels
    // has to be accepted too. Skipping collisions keeps this from becoming a walk.
    a->setXY(-1000000, -1000000, false, true);
    a->setXY(1000000, 1000000, false, true);
    // The body is then at 100001.6 units, where single precision is good to about 0.01 unit, or a
    // tenth of a pixel. The rounded read still gives the exact corner.
    EXPECT_EQ(a->getX(), 1000000);
    EXPECT_EQ(a->getY(), 1000000);
  }
}

}  // namespace
}  // namespace actor_motion
