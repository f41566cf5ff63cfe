// The late levels' player actor on the real engine over the built game: it
// resets the part counter as it comes, steers and stays in the circle as
// the steered actors do, and stops on a whole pixel when a protein touches
// it.
#include <gtest/gtest.h>

#include <cmath>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/input/Input.h"
#include "scripts/ScriptedGameFixture.h"

namespace {

using quorvel::api::ScriptActors;
using quorvel::input::Input;
using runtime::Dynamic;
using scripts_testing::ActorPtr;
using scripts_testing::SPEED;

constexpr int PLAYER = 81;

class LateLevelPlayerTest : public scripts_testing::ScriptedGameTest {
 protected:
  void SetUp() override {
    ScriptedGameTest::SetUp();
    // The level's own player, of another type, stands at the centre.
    ScriptActors::recycleActor(ScriptActors::getActor(1));
  }
};

TEST_F(LateLevelPlayerTest, EachComingResetsThePartCounterAlsoFromThePool) {
  for (const Dynamic& held : {Dynamic(5.0), Dynamic(-2), Dynamic("x")}) {
    SCOPED_TRACE(held.toString());
    setAttribute("Counter Variable", held);
    auto player = create(PLAYER, 478, 226);
    ASSERT_TRUE(scriptOf(player, "ActorEvents_81"));
    EXPECT_EQ(attribute("Counter Variable"), Dynamic(0));
    ScriptActors::recycleActor(player);
  }
}

TEST_F(LateLevelPlayerTest, ItSteersWithTheArrowsAndIsKeptInTheCircle) {
  auto player = create(PLAYER, 478, 226);
  setAttribute("Move Check", Dynamic(true));
  Input::simulateKeyPress("down");
  step();
  EXPECT_NEAR(player->getYVelocity(), 20, SPEED);
  EXPECT_NEAR(player->getAngle(), 3.1415926535897003, scripts_testing::RADIAN);
  Input::simulateKeyRelease("down");
  step();
  EXPECT_NEAR(player->getYVelocity(), 0, SPEED);
  // Past the circle's upper left, one pixel back on each axis.
  player->setX(300), player->setY(250);
  step();
  EXPECT_EQ(player->getX(), 302);
  EXPECT_EQ(player->getY(), 250);
}

TEST_F(LateLevelPlayerTest, AProteinsTouchStopsItOnAWholePixel) {
  // Once the level is won the protein no longer locks on: what is left
  // is the player's own halt.
  setAttribute("Win", Dynamic(true));
  auto player = create(PLAYER, 478.4, 226.3);
  step();
  player->setVelocity(-90, 3);
  step(2);
  ASSERT_GT(std::abs(player->getYVelocity()), 1);
  auto protein = create(198, 0, 0);
  protein->setXCenter(player->getXCenter());
  protein->setYCenter(player->getYCenter());
  step(2);
  EXPECT_NEAR(player->getXVelocity(), 0, SPEED);
  EXPECT_NEAR(player->getYVelocity(), 0, SPEED);
  EXPECT_NEAR(player->getX(false), std::round(player->getX(false)), scripts_testing::PIXEL);
  EXPECT_NEAR(player->getY(false), std::round(player->getY(false)), scripts_testing::PIXEL);
}

TEST_F(LateLevelPlayerTest, OtherTouchesLeaveItsMotionAlone) {
  auto player = create(PLAYER, 478, 226);
  step();
  player->setVelocity(0, 3);
  auto genome = create(79, 0, 0);
  genome->setXCenter(player->getXCenter());
  genome->setYCenter(player->getYCenter());
  step(2);
  EXPECT_GT(player->getXVelocity(), 1) << "a genome does not halt it";
}

}  // namespace
