// The orbiting actors on the real engine over the built game: where the
// corner is on the circle after so many 30 ms turns, how the actor turns
// with its course, and what a disabled behaviour or a written attribute does.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "scripts/ScriptedGameFixture.h"
#include "scripts/actors/OrbitingActors.h"

namespace {

using scripts::actors::OrbitingActor;
using scripts_testing::ActorPtr;
using runtime::Dynamic;

using scripts_testing::PIXEL;
using scripts_testing::RADIAN;

class OrbitingActorsTest : public scripts_testing::ScriptedGameTest {
 protected:
  static std::shared_ptr<OrbitingActor> orbitOf(const ActorPtr& a, int typeId) {
    return scriptOf<OrbitingActor>(a, "ActorEvents_" + std::to_string(typeId));
  }
};

TEST_F(OrbitingActorsTest, FirstStepPutsTheCornerOneDegreeRoundTurnedAQuarterAnticlockwise) {
  auto a = create(52, 100, 100);
  auto orbit = orbitOf(a, 52);
  ASSERT_TRUE(orbit);
  EXPECT_EQ(orbit->_Angle, 1);
  EXPECT_EQ(orbit->_rad, 133);
  EXPECT_EQ(orbit->_Speed, 20);
  step();
  EXPECT_NEAR(a->getX(false), 499.32117, PIXEL);
  EXPECT_NEAR(a->getY(false), 323.97974, PIXEL);
  EXPECT_NEAR(a->getAngle(), -1.5707963267948502, RADIAN);
}

TEST_F(OrbitingActorsTest, EachMemberCirclesItsOwnCentre) {
  struct Case {
    int typeId;
    double cx, cy;
  };
  const Case cases[] = {{52, 497, 191}, {128, 510, 167}, {130, 512, 157}, {132, 512, 157}, {134, 512, 167}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeId);
    auto a = create(c.typeId, 0, 0);
    auto orbit = orbitOf(a, c.typeId);
    ASSERT_TRUE(orbit);
    EXPECT_EQ(orbit->_cx, c.cx);
    EXPECT_EQ(orbit->_cy, c.cy);
    EXPECT_EQ(orbit->toString(), "ActorEvents_" + std::to_string(c.typeId));
  }
}

TEST_F(OrbitingActorsTest, TurnsOnceEveryThirtyMillisecondsAndGoesRoundInTenPointEightSeconds) {
  auto a = create(52, 100, 100);
  auto orbit = orbitOf(a, 52);
  struct Case {
    int steps;  // since the actor was made
    double angle, x, y;
  };
  // A turn every third step, the first on the third.
  const Case cases[] = {
      {2, 1, 499.32117, 323.97974},
      {3, 2, 497 + 133 * std::sin(2 * 0.01745329251994278), 191 + 133 * std::cos(2 * 0.01745329251994278)},
      {267, 90, 630, 191},                // 89 turns: a quarter round, to the right of the centre
      {537, 180, 497, 58},                // 179 turns: straight above it
      {1080, 361, 499.32117, 323.97974},  // 360 turns: round once
  };
  int done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    step(c.steps - done);
    done = c.steps;
    EXPECT_EQ(orbit->_Angle, c.angle);
    EXPECT_NEAR(a->getX(false), c.x, PIXEL);
    EXPECT_NEAR(a->getY(false), c.y, PIXEL);
    // The actor turns with its course: a quarter turn, then a degree a turn.
    EXPECT_NEAR(a->getAngle(), -(c.angle + 89) * 0.01745329251994278, 1e-4);
  }
  EXPECT_NEAR(a->getAngle(), -std::numbers::pi / 2 - 2 * std::numbers::pi, 1e-4) << "one whole turn";
}

TEST_F(OrbitingActorsTest, DisabledItNeitherMovesNorTurnsAndGoesOnFromThereWhenEnabled) {
  auto a = create(52, 100, 100);
  auto orbit = orbitOf(a, 52);
  step(30);
  const double x = a->getX(false), y = a->getY(false), angle = a->getAngle();
  EXPECT_EQ(orbit->_Angle, 11);
  a->disableBehavior("ActorEvents_52");
  step(30);
  EXPECT_EQ(orbit->_Angle, 11);
  EXPECT_NEAR(a->getX(false), x, PIXEL);
  EXPECT_NEAR(a->getY(false), y, PIXEL);
  EXPECT_NEAR(a->getAngle(), angle, RADIAN);
  a->enableBehavior("ActorEvents_52");
  step(3);
  EXPECT_EQ(orbit->_Angle, 12);
}

TEST_F(OrbitingActorsTest, AttributesWrittenByNameTakeEffectAtTheNextStep) {
  auto a = create(128, 100, 100);
  auto orbit = orbitOf(a, 128);
  step();
  orbit->setField("_rad", Dynamic(0));
  EXPECT_TRUE(orbit->getField("_rad").isFloat());
  step();
  EXPECT_NEAR(a->getX(false), 510, PIXEL);
  EXPECT_NEAR(a->getY(false), 167, PIXEL);
  orbit->setField("_cx", Dynamic(300));
  orbit->setField("_rad", Dynamic(10));
  step();
  EXPECT_NEAR(a->getX(false), 300 + 10 * std::sin(orbit->_Angle * 0.01745329251994278), PIXEL);
  // The reference attribute takes actors only.
  orbit->setField("_angle", Dynamic(a));
  EXPECT_EQ(orbit->_angle, a);
  orbit->setField("_angle", Dynamic("no actor"));
  EXPECT_EQ(orbit->_angle, nullptr);
}

TEST_F(OrbitingActorsTest, NamesItsTenAttributesInDeclarationOrder) {
  auto orbit = orbitOf(create(130, 0, 0), 130);
  ASSERT_TRUE(orbit);
  const std::vector<std::string> expected = {"_Angle", "_posX",  "_poxY",  "_cx",    "_cy",
                                             "_rad",   "_Speed", "_scale", "_angle", "_ANGLE"};
  const auto names = orbit->getClass().fieldNames();
  ASSERT_GE(names.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
  const auto& map = orbit->nameMap.asStringMap().items;
  ASSERT_EQ(map.size(), expected.size());
  EXPECT_EQ(orbit->toInternalName("poxY"), "_poxY");
  EXPECT_EQ(orbit->toInternalName("ANGLE"), "_ANGLE");
  EXPECT_EQ(orbit->toInternalName("angle"), "_angle");
  EXPECT_EQ(map.begin()->first, "Angle") << "declaration order";
}

}  // namespace
