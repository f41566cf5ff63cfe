// The phage parts and the assembled phage on the real engine over the
// built game: the parts kept in the circle by their fixed box, which
// touches join and which do not, the count on stage across a join, and
// the course the assembled phage sets off on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scripts/ScriptedGameFixture.h"
#include "scripts/common/Angles.h"
#include "scripts/phage/PhageParts.h"

namespace {

using runtime::Dynamic;
using scripts_testing::ActorPtr;

class PhagePartsTest : public scripts_testing::ScriptedGameTest {
 protected:
  void SetUp() override {
    ScriptedGameTest::SetUp();
    // The player's actor stands at the centre and would shove the parts.
    quorvel::api::ScriptActors::recycleActor(quorvel::api::ScriptActors::getActor(1));
  }
};

TEST_F(PhagePartsTest, APartIsNudgedBackByEachCornerOfItsBoxOutsideTheCircle) {
  struct Case {
    double x, y, endX, endY;
  };
  // The screen's centre is (512, 260); the box is 40 by 46 from the
  // top-left corner, whatever the part's size.
  const Case cases[] = {
      {300, 260, 302, 260},  // upper left out, then lower left
      {700, 300, 699, 299},  // lower left, upper right and lower right
      {320, 260, 320, 260},  // all inside
  };
  for (const int type : {15, 19, 13, 23}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << " at " << c.x << ", " << c.y);
      auto part = create(type, c.x, c.y);
      step();
      EXPECT_EQ(part->getX(), c.endX);
      EXPECT_EQ(part->getY(), c.endY);
      quorvel::api::ScriptActors::recycleActor(part);
    }
  }
}

TEST_F(PhagePartsTest, APartShovedThroughTheCircleIsSetBackInsideAndStopped) {
  for (const int type : {15, 19, 13, 23}) {
    SCOPED_TRACE(type);
    // Its box's middle 260 right of and 150 above the centre: every corner
    // out, the nudges cancel.
    auto part = create(type, 512 + 260 - 20, 260 - 150 - 23);
    part->setVelocity(-30, 15);
    step();
    const double dx = part->getX() + 20 - 512, dy = part->getY() + 23 - 260;
    EXPECT_LT(std::hypot(dx, dy), 201 - 20) << "set back inside";
    EXPECT_NEAR(std::atan2(dy, dx), std::atan2(-150.0, 260.0), 0.02) << "along the line it went out on";
    EXPECT_EQ(part->getXVelocity(), 0);
    EXPECT_EQ(part->getYVelocity(), 0);
    quorvel::api::ScriptActors::recycleActor(part);
  }
}

TEST_F(PhagePartsTest, APartThatHasNotJoinedInTenSecondsLeavesTheStageAndTheCount) {
  for (const int type : {15, 19, 13, 23}) {
    SCOPED_TRACE(type);
    setAttribute("Actors on Stage", Dynamic(5));
    auto part = create(type, 480, 230);
    EXPECT_EQ(attribute("Actors on Stage").toFloat(), 6);
    step(999);
    EXPECT_TRUE(part->isAlive());
    step(2);
    EXPECT_FALSE(part->isAlive()) << "gone after 10 s";
    EXPECT_EQ(attribute("Actors on Stage").toFloat(), 5) << "off the count once";
    step(1200);
    EXPECT_EQ(attribute("Actors on Stage").toFloat(), 5);
  }
}

TEST_F(PhagePartsTest, AJoinedPartBackFromThePoolWaitsItsOwnTenSeconds) {
  auto head = create(15, 480, 230);
  step(500);
  auto tail = create(19, 480, 230);
  step(2);
  ASSERT_FALSE(head->isAlive()) << "joined";
  quorvel::api::ScriptActors::recycleActor(alive(23).at(0));
  // The pool hands the same head out again, 5 s into the first one's wait.
  auto again = create(15, 300, 230);
  ASSERT_EQ(again, head) << "the same actor";
  setAttribute("Actors on Stage", Dynamic(3));
  step(600);
  EXPECT_TRUE(again->isAlive()) << "the first wait does not take it";
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 3);
  step(450);
  EXPECT_FALSE(again->isAlive()) << "its own wait does";
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 2);
}

TEST_F(PhagePartsTest, OnlyATailOnAHeadAndFibresOnAPartialPhageJoin) {
  struct Case {
    int a, b;
  };
  const Case strangers[] = {{19, 13}, {23, 15}, {15, 15}, {19, 19}, {13, 13}, {23, 23}};
  for (const Case& c : strangers) {
    SCOPED_TRACE(testing::Message() << c.a << " on " << c.b);
    auto a = create(c.a, 480, 230);
    auto b = create(c.b, 480, 230);
    step(3);
    EXPECT_TRUE(a->isAlive());
    EXPECT_TRUE(b->isAlive());
    EXPECT_EQ(countOf(23) + countOf(3), (c.a == 23) + (c.b == 23)) << "nothing made";
    quorvel::api::ScriptActors::recycleActor(a);
    quorvel::api::ScriptActors::recycleActor(b);
  }
}

TEST_F(PhagePartsTest, AJoinTakesTwoOffTheCountAndItsResultAddsOne) {
  struct Case {
    int mover, partner, result;
  };
  for (const Case& c : {Case{19, 15, 23}, Case{23, 13, 3}}) {
    SCOPED_TRACE(c.result);
    setAttribute("Actors on Stage", Dynamic(8));
    auto partner = create(c.partner, 480, 230);
    auto mover = create(c.mover, 480, 230);
    EXPECT_EQ(attribute("Actors on Stage").toFloat(), 10);
    step(2);
    EXPECT_FALSE(partner->isAlive());
    EXPECT_FALSE(mover->isAlive());
    ASSERT_EQ(countOf(c.result), 1u);
    EXPECT_EQ(attribute("Actors on Stage").toFloat(), 9);
    quorvel::api::ScriptActors::recycleActor(alive(c.result).at(0));
  }
}

TEST_F(PhagePartsTest, TheAssembledPhageSetsOffTurnedAlongItsDrawnCourse) {
  for (int n = 0; n < 12; ++n) {
    auto phage = create(3, 480, 230);
    auto script = scriptOf<scripts::phage::ActorEvents_3>(phage, "ActorEvents_3");
    ASSERT_TRUE(script);
    const double drawn = script->_Random;
    ASSERT_GE(drawn, 0);
    ASSERT_LE(drawn, 8);
    EXPECT_DOUBLE_EQ(phage->core.realScaleX, 0.666);
    EXPECT_NEAR(phage->getXVelocity(), 7 * std::cos(drawn * 45 * M_PI / 180), scripts_testing::SPEED);
    EXPECT_NEAR(phage->getYVelocity(), 7 * std::sin(drawn * 45 * M_PI / 180), scripts_testing::SPEED);
    EXPECT_NEAR(phage->getAngle(), (drawn * 45 + 90) * scripts::RADIANS_PER_DEGREE, scripts_testing::RADIAN);
    quorvel::api::ScriptActors::recycleActor(phage);
  }
}

}  // namespace
