// The corner marker and the counter reset actor on the real engine over the
// built game: the marker's angle by its quarter of the screen, its count in
// "Actors on Stage" for exactly 1.5 s, and that it shoves nothing; the reset
// actor's counter.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "scripts/ScriptedGameFixture.h"

namespace {

using scripts_testing::ActorPtr;
using runtime::Dynamic;

class CornerMarkerTest : public scripts_testing::ScriptedGameTest {
 protected:
  static constexpr int MARKER = 96;
  // The marker's frame is 48 by 64.
  static ActorPtr markerCentredAt(double x, double y) { return create(MARKER, x - 24, y - 32); }
};

TEST_F(CornerMarkerTest, TurnsToTheAngleOfItsQuarterOfTheScreen) {
  struct Case {
    double x, y, angle;
  };
  // The screen is 1024 by 520: its centre is (512, 260).
  const Case cases[] = {
      {60, 40, -0.7853981633974251},  // upper left
      {960, 40, 0.7853981633974251},  // upper right
      {960, 470, 2.356194490192275},  // lower right
      {60, 470, 3.926990816987125},   // lower left
      {512, 40, 0},                   // on the vertical midline: unturned
      {60, 260, 0},                   // on the horizontal midline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    auto marker = markerCentredAt(c.x, c.y);
    ASSERT_TRUE(marker);
    EXPECT_DOUBLE_EQ(marker->getXCenter(), c.x);
    EXPECT_NEAR(marker->getAngle(), c.angle, scripts_testing::RADIAN);
    EXPECT_DOUBLE_EQ(marker->core.realScaleX, 0.666);
    EXPECT_DOUBLE_EQ(marker->core.realScaleY, 0.666);
  }
}

TEST_F(CornerMarkerTest, CountsItselfOnStageForExactlyOneAndAHalfSeconds) {
  setAttribute("Actors on Stage", Dynamic(3));
  auto marker = markerCentredAt(60, 40);
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 4);
  step(149);
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 4);
  EXPECT_TRUE(marker->isAlive());
  step();
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 3);
  EXPECT_FALSE(marker->isAlive()) << "recycled";

  // Taken from the pool again, it counts and leaves again.
  auto again = markerCentredAt(960, 470);
  EXPECT_EQ(again, marker);
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 4);
  EXPECT_NEAR(again->getAngle(), 2.356194490192275, scripts_testing::RADIAN);
  step(150);
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 3);
}

TEST_F(CornerMarkerTest, DisabledWhenItsTimeComesItStaysAndStaysCounted) {
  setAttribute("Actors on Stage", Dynamic());
  auto marker = markerCentredAt(60, 40);
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 1) << "unset counts as 0";
  marker->disableBehavior("ActorEvents_96");
  step(200);
  EXPECT_TRUE(marker->isAlive());
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 1);
}

TEST_F(CornerMarkerTest, SetDownBesideTheGenomeItTouchesNothing) {
  // The bottom-right corner's spots of the level frame: the marker turned
  // 135 degrees reaches over the genome's circle.
  create(33, 566, 380);
  auto marker = create(MARKER, 608, 380);
  create(40, 590, 360);
  step(5);
  ASSERT_TRUE(marker->libraryBody());
  int touching = 0;
  // Only solid contacts push.
  for (b2ContactEdge* e = marker->libraryBody()->GetContactList(); e; e = e->next)
    // The level's region is a sensor that sees everything in it.
    if (e->contact->IsTouching() && !e->contact->GetFixtureA()->IsSensor() && !e->contact->GetFixtureB()->IsSensor())
      ++touching;
  EXPECT_EQ(touching, 0);
  EXPECT_NEAR(marker->getX(false), 608, scripts_testing::PIXEL);
  EXPECT_NEAR(marker->getY(false), 380, scripts_testing::PIXEL);
}

TEST_F(CornerMarkerTest, TheCounterResetActorStartsThePartCounterAgainEachTimeItComes) {
  setAttribute("Counter Variable", Dynamic(7));
  auto reset = create(93, 100, 100);
  EXPECT_TRUE(attribute("Counter Variable").isInt());
  EXPECT_EQ(attribute("Counter Variable").toInt(), 0);
  quorvel::api::ScriptActors::recycleActor(reset);
  setAttribute("Counter Variable", Dynamic(4.0));
  create(93, 100, 100);
  EXPECT_EQ(attribute("Counter Variable"), Dynamic(0));
}

}  // namespace
