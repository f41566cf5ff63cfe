// Facing and following the mouse, on the player's actor of "Phase 2-1" in
// the real engine over the built game: when dragging engages, where the
// actor faces and where it glides.
#include <gtest/gtest.h>

#include <cmath>

#include "com/quorvel/api/ScriptActors.h"
#include "scripts/ScriptedGameFixture.h"
#include "scripts/behaviours/FaceMouse.h"

namespace {

using quorvel::input::Input;
using scripts::behaviours::Design_2_2_FaceMouse;
using scripts_testing::ActorPtr;
using runtime::Dynamic;

using scripts_testing::PIXEL;
using scripts_testing::RADIAN;

class FaceMouseTest : public scripts_testing::ScriptedGameTest {
 protected:
  void SetUp() override {
    ScriptedGameTest::SetUp();
    player = quorvel::api::ScriptActors::getActor(1);
    ASSERT_TRUE(player);
    face = scriptOf<Design_2_2_FaceMouse>(player, "FaceMouse");
    ASSERT_TRUE(face);
    // Where the level places it: its centre, half its 69 pixels rounded
    // down from there, at (512, 260).
    ASSERT_EQ(player->getX(), 478);
    ASSERT_EQ(player->getY(), 226);
    pointAt(100, 100);
  }
  void TearDown() override {
    player = nullptr;
    face = nullptr;
    ScriptedGameTest::TearDown();
  }
  // The stage's pointer, which the input reads after every step.
  void pointAt(double x, double y) {
    stage->mouseX = x, stage->mouseY = y;
    Input::s.mouseX = x, Input::s.mouseY = y;
  }
  ActorPtr player;
  std::shared_ptr<Design_2_2_FaceMouse> face;
};

TEST_F(FaceMouseTest, TakesTheInitialAngleOfTheGameDataAndMapsItsOwnFieldNames) {
  EXPECT_EQ(face->initAngle, 90);
  EXPECT_EQ(face->toInternalName("Initial Angle"), "initAngle");
  EXPECT_EQ(face->toInternalName("x"), "x");
  EXPECT_EQ(face->toInternalName("Current Region"), "_CurrentRegion");
  EXPECT_EQ(face->nameMap.asStringMap().items.begin()->first, "Actor");
}

TEST_F(FaceMouseTest, OutsideTheRegionTheActorNeitherTurnsNorMoves) {
  for (const Dynamic& inRegion : {Dynamic(false), Dynamic()}) {
    setAttribute("Mouse in Region", inRegion);
    setAttribute("Drag Check", Dynamic(true));
    pointAt(700, 100);
    step(20);
    EXPECT_NEAR(player->getAngle(), 0, RADIAN);
    EXPECT_EQ(player->getX(), 478);
    EXPECT_EQ(player->getY(), 226);
  }
}

TEST_F(FaceMouseTest, DraggingEngagesWhenThePointerComesOverTheActorAndNotWhileItStays) {
  setAttribute("Mouse in Region", Dynamic(true));
  setAttribute("Drag Check", Dynamic(false));
  step(5);
  EXPECT_EQ(player->getX(), 478) << "no drag yet";
  pointAt(512, 260);
  step();
  EXPECT_EQ(attribute("Drag Check"), Dynamic(true));

  // Another script ends the drag while the pointer rests on the actor:
  // staying over it does not engage it again, coming back does.
  setAttribute("Drag Check", Dynamic(false));
  step(5);
  EXPECT_EQ(attribute("Drag Check"), Dynamic(false));
  pointAt(100, 100);
  step(2);
  EXPECT_EQ(attribute("Drag Check"), Dynamic(false));
  pointAt(player->getXCenter(), player->getYCenter());
  step();
  EXPECT_EQ(attribute("Drag Check"), Dynamic(true));
}

TEST_F(FaceMouseTest, APointerAboveTurnsTheActorUpAndGlidesItHalfWayThereInPointEighteenSeconds) {
  setAttribute("Mouse in Region", Dynamic(true));
  setAttribute("Drag Check", Dynamic(true));
  pointAt(512, 160);
  step();
  EXPECT_EQ(face->x, 0);
  EXPECT_EQ(face->y, -100);
  EXPECT_NEAR(face->angle, -90, 1e-9);
  EXPECT_NEAR(player->getAngle(), 0, RADIAN);
  // Towards (478, 176) over 18 steps: one step of the way by the next.
  step();
  EXPECT_NEAR(player->getX(false), 478, PIXEL);
  EXPECT_NEAR(player->getY(false), 226 - 50.0 / 18, PIXEL);
}

TEST_F(FaceMouseTest, FacesThePointerWhereverItIs) {
  setAttribute("Mouse in Region", Dynamic(true));
  setAttribute("Drag Check", Dynamic(true));
  struct Case {
    double dx, dy;  // the pointer from the actor's centre
    double angle;   // the image points up unturned
  };
  const Case cases[] = {
      {80, 0, 1.5707963267948502},                             // to the right
      {0, 60, 3.1415926535897003},                             // below
      {-70, 0, -1.5707963267948502 + 2 * 3.1415926535897003},  // to the left: 270 degrees
      {40, -40, 0.7853981633974251},                           // up and to the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    // Back where the level placed it, at rest.
    player->cancelTweens();
    player->setX(478), player->setY(226);
    const double x0 = 478, y0 = 226;
    pointAt(512 + c.dx, 260 + c.dy);
    step();
    EXPECT_NEAR(std::remainder(player->getAngle() - c.angle, 2 * M_PI), 0, RADIAN);
    EXPECT_NEAR(face->x, c.dx, 1e-9);
    EXPECT_NEAR(face->y, c.dy, 1e-9);
    step(5);
    // It glides along the line to the pointer.
    EXPECT_NEAR((player->getX(false) - x0) * c.dy, (player->getY(false) - y0) * c.dx, 0.01);
    EXPECT_GT((player->getX(false) - x0) * c.dx + (player->getY(false) - y0) * c.dy, 0);
  }
}

TEST_F(FaceMouseTest, APointerOnTheCentreTurnsTheActorToTheInitialAngleAndKeepsItThere) {
  setAttribute("Mouse in Region", Dynamic(true));
  setAttribute("Drag Check", Dynamic(true));
  pointAt(512, 260);
  step(10);
  EXPECT_EQ(face->angle, 0);
  EXPECT_NEAR(player->getAngle(), 1.5707963267948502, RADIAN);
  EXPECT_EQ(player->getX(), 478);
  EXPECT_EQ(player->getY(), 226);
}

}  // namespace
