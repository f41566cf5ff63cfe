// The player's steered actors on the real engine over the built game: which
// held direction control decides the motion and the facing, what letting go
// does to the actor and to "Move Check", and how the circle keeps the actor
// in, one pixel per corner and step.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "com/quorvel/api/ScriptActors.h"
#include "scripts/ScriptedGameFixture.h"

namespace {

using quorvel::input::Input;
using scripts_testing::ActorPtr;
using runtime::Dynamic;

using scripts_testing::RADIAN;
using scripts_testing::SPEED;

// Every test drives actor 1, the one the level scene itself puts on stage, by pressing controls
// through Input and then running steps. A press or release shows its effect only once a step has
// run, so the checks come after step().
class SteeredActorsTest : public scripts_testing::ScriptedGameTest {
 protected:
  // The base set-up must run first, since it starts the engine on the scene that actor 1 belongs
  // to. The type is pinned to 40 because the sizes and positions in the tests below hold for that
  // type.
  void SetUp() override {
    ScriptedGameTest::SetUp();
    player = quorvel::api::ScriptActors::getActor(1);
    ASSERT_TRUE(player);
    ASSERT_EQ(player->getType()->ID, 40);
  }
  // Drops this reference to the actor before the base class lets go of the engine.
  void TearDown() override {
    player = nullptr;
    ScriptedGameTest::TearDown();
  }
  // Presses all the controls with no step between them, so the next step finds them held together.
  // They stay held until letGo().
  static void hold(const std::vector<std::string>& controls) {
    for (const auto& c : controls) Input::simulateKeyPress(c);
  }
  static void letGo(const std::string& control) { Input::simulateKeyRelease(control); }
  ActorPtr player;
};

// Rank decides, not the order of pressing: with left pressed first and down after it, the actor
// still goes left at (-20, 0). Angle 0 faces up and angles grow clockwise, so right is a quarter
// turn and down a half turn.
TEST_F(SteeredActorsTest, TheLastHeldControlInTheOrderUpDownLeftRightDecidesMotionAndFacing) {
  struct Case {
    std::vector<std::string> held;
    double vx, vy, angle;
  };
  const Case cases[] = {
      {{"right"}, 20, 0, 1.5707963267948502},       {{"up"}, 0, -20, 0},
      {{"down"}, 0, 20, 3.1415926535897003},        {{"left"}, -20, 0, -1.5707963267948502},
      {{"up", "right"}, 20, 0, 1.5707963267948502}, {{"left", "down"}, -20, 0, -1.5707963267948502},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held.front() + (c.held.size() > 1 ? " + " + c.held.back() : ""));
    setAttribute("Move Check", Dynamic(true));
    hold(c.held);
    step();
    EXPECT_NEAR(player->getXVelocity(), c.vx, SPEED);
    EXPECT_NEAR(player->getYVelocity(), c.vy, SPEED);
    EXPECT_NEAR(player->getAngle(), c.angle, RADIAN);
    for (const auto& control : c.held) letGo(control);
    step();
    EXPECT_NEAR(player->getXVelocity(), 0, SPEED);
    EXPECT_NEAR(player->getYVelocity(), 0, SPEED);
    // Puts the middle of the 69-pixel actor at (512.5, 260.5), since 478 + 34.5 = 512.5, so that
    // the travel of one case never brings the next one near the circle.
    player->setX(478), player->setY(226);
  }
}

TEST_F(SteeredActorsTest, WithoutMoveCheckHeldControlsDoNothingAndLettingGoLiftsIt) {
  // False and unset must both hold the actor still.
  for (const Dynamic& check : {Dynamic(false), Dynamic()}) {
    SCOPED_TRACE(check.toString());
    setAttribute("Move Check", check);
    hold({"right", "up"});
    step(3);
    EXPECT_NEAR(player->getXVelocity(), 0, SPEED);
    EXPECT_NEAR(player->getYVelocity(), 0, SPEED);
    letGo("right");
    step();
    // The release itself sets the attribute; nothing in the test does.
    EXPECT_EQ(attribute("Move Check"), Dynamic(true));
    EXPECT_NEAR(player->getYVelocity(), 0, SPEED) << "stopped in the step of the release";
    step();
    EXPECT_NEAR(player->getYVelocity(), -20, SPEED) << "the control still held moves it from the next step";
    // The step uses up this release before the next round sets "Move Check" again; a release
    // handled later would turn it back to true.
    letGo("up");
    step();
  }
}

TEST_F(SteeredActorsTest, LettingGoOfOneControlStopsTheActorForOneStep) {
  setAttribute("Move Check", Dynamic(true));
  hold({"up", "left"});
  step();
  EXPECT_NEAR(player->getXVelocity(), -20, SPEED);
  // Up is still held, yet the step that handles the release stops the actor on both axes; up takes
  // over one step later.
  letGo("left");
  step();
  EXPECT_NEAR(player->getXVelocity(), 0, SPEED);
  EXPECT_NEAR(player->getYVelocity(), 0, SPEED);
  step();
  EXPECT_NEAR(player->getYVelocity(), -20, SPEED);
  EXPECT_NEAR(player->getAngle(), 0, RADIAN);
}

// Each corner outside the circle pushes one pixel away from its own side of the actor. At (300,
// 250) both left corners are out: each gives +1 in x, while their +1 and -1 in y cancel, hence
// (302, 250). At (700, 260) all but the upper left corner are out, which adds up to -1 on each
// axis.
TEST_F(SteeredActorsTest, TheCircleNudgesTheActorBackAPixelPerCornerAndStep) {
  struct Case {
    double x, y, endX, endY;
  };
  // The screen's centre is (512, 260); the defender is 69 pixels square.
  const Case cases[] = {
      {300, 250, 302, 250},
      {500, 60, 500, 62},
      {700, 260, 699, 259},
      {500, 250, 500, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    player->setX(c.x), player->setY(c.y);
    step();
    EXPECT_EQ(player->getX(), c.endX);
    EXPECT_EQ(player->getY(), c.endY);
  }
}

TEST_F(SteeredActorsTest, PushedThroughTheCircleTheActorIsSetBackInsideAndStopped) {
  struct Case {
    double centreX, centreY;
  };
  // Middles so far past the circle of 198 about (512, 260) that all four
  // corners are out, whose nudges cancel out.
  const Case cases[] = {{512 + 240, 260}, {512 + 260, 260 - 150}, {512 - 260, 260 + 150}, {512, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centreX << ", " << c.centreY);
    player->setXCenter(c.centreX), player->setYCenter(c.centreY);
    // The direction is in degrees and points straight away from the circle's centre, so the
    // set-back has to work against outward motion.
    player->setVelocity(std::atan2(c.centreY - 260, c.centreX - 512) * 180 / M_PI, 20);
    step();
    const double dx = player->getXCenter() - 512, dy = player->getYCenter() - 260;
    EXPECT_LT(std::hypot(dx, dy), 198 - 30) << "set back inside";
    // Back along the line it came out on.
    EXPECT_NEAR(std::atan2(dy, dx), std::atan2(c.centreY - 260, c.centreX - 512), 0.02);
    // No control is held, so only velocity left over from the push could carry the actor out again
    // during this second.
    step(100);
    EXPECT_LT(std::hypot(player->getXCenter() - 512, player->getYCenter() - 260), 198) << "and stays";
  }
}

TEST_F(SteeredActorsTest, HeldOutwardsTheActorStaysInsideTheCircle) {
  setAttribute("Move Check", Dynamic(true));
  hold({"right"});
  step(300);
  const double dx = player->getXCenter() - 512, dy = player->getYCenter() - 260;
  // Its right-hand corners reach the circle; its centre stays well inside.
  EXPECT_LT(dx * dx + dy * dy, 198.0 * 198.0);
  // Keeps the test from passing with an actor that never moved. With its middle level with the
  // screen's centre, the right-hand corners meet the circle near x = 707, which puts the actor's
  // left edge near 638.
  EXPECT_GT(player->getX(), 600);
}

TEST_F(SteeredActorsTest, EveryMemberResetsThePartCounterAsItComes) {
  for (int typeId : {40, 42, 44, 46, 136, 138, 140}) {
    SCOPED_TRACE(typeId);
    // Set anew for each type, because the round before left the counter at 0 and a type that
    // resets nothing would go unnoticed.
    setAttribute("Counter Variable", Dynamic(5.0));
    auto a = create(typeId, 100, 100);
    ASSERT_TRUE(scriptOf(a, "ActorEvents_" + std::to_string(typeId)));
    EXPECT_EQ(attribute("Counter Variable"), Dynamic(0));
    quorvel::api::ScriptActors::recycleActor(a);
  }
}

}  // namespace
