// The defensive protein on the real engine over the built game: how it
// comes on, its drift by quarter and along the middle lines, when it starts
// to wander, its expiry, the lock onto the late levels' player actor and the
// release, and that each protein leaves the count once, however often its
// touch is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Sound.h"
#include "scripts/ScriptedGameFixture.h"
#include "scripts/phage/DefensiveProtein.h"

namespace {

using quorvel::api::ScriptActors;
using runtime::Dynamic;
using scripts::phage::ActorEvents_198;
using scripts_testing::ActorPtr;
using scripts_testing::RADIAN;
using scripts_testing::SPEED;

constexpr int PROTEIN = 198;
constexpr int PLAYER = 81;
constexpr double EIGHTH_TURN = 0.7853981633974251;

class DefensiveProteinTest : public scripts_testing::ScriptedGameTest {
 protected:
  static constexpr double HALF_FRAME = 24;  // the protein's frames are 48 by 48

  void SetUp() override {
    ScriptedGameTest::SetUp();
    // The level's own player stands at the centre, where it would shove the
    // proteins set down there.
    ScriptActors::recycleActor(ScriptActors::getActor(1));
  }
  static ActorPtr proteinCentredAt(double x, double y) { return create(PROTEIN, x - HALF_FRAME, y - HALF_FRAME); }
  static std::shared_ptr<ActorEvents_198> rules(const ActorPtr& protein) {
    return scriptOf<ActorEvents_198>(protein, "ActorEvents_198");
  }
  // The late levels' player actor, parked in the lower right of the circle
  // where nothing else stands.
  static ActorPtr playerAt(double x, double y) {
    auto player = create(PLAYER, 0, 0);
    player->setXCenter(x);
    player->setYCenter(y);
    return player;
  }
  int channelsPlaying(int soundId) {
    int playing = 0;
    for (const auto& channel : engine->channels) {
      if (!channel || channel->isFree() || !channel->currentClip.isObject()) continue;
      auto sound = std::dynamic_pointer_cast<quorvel::models::Sound>(channel->currentClip.asObject());
      if (sound && sound->ID == soundId) ++playing;
    }
    return playing;
  }
  bool soundPlaying(int soundId) { return channelsPlaying(soundId) > 0; }
  double count() { return attribute("Actors on Stage").toFloat(); }
};

TEST_F(DefensiveProteinTest, ComesOnCountedInOneOfItsLooksShrinkingAndTurnedByItsQuarter) {
  struct Case {
    double x, y, angle;
  };
  // The screen is 1024 by 520: its centre is (512, 260).
  const Case cases[] = {
      {100, 100, EIGHTH_TURN}, {900, 100, -EIGHTH_TURN},
      {900, 450, EIGHTH_TURN}, {100, 450, -EIGHTH_TURN},
      {512, 100, 0},           {100, 260, 0},
  };
  for (int round = 0; round < 4; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
      setAttribute("Actors on Stage", Dynamic(3));
      auto protein = proteinCentredAt(c.x, c.y);
      auto script = rules(protein);
      ASSERT_TRUE(script);
      EXPECT_EQ(count(), 4);
      EXPECT_NEAR(protein->getAngle(), c.angle, RADIAN);
      EXPECT_TRUE(protein->flags.drawActor) << "drawn once set up";
      EXPECT_DOUBLE_EQ(protein->core.realScaleX, 0.666);
      const std::string look = protein->getAnimation();
      EXPECT_TRUE(look == "1" || look == "2" || look == "3" || look == "4") << look;
      EXPECT_FALSE(script->_InRegion);
      EXPECT_FALSE(script->_Engaged);
      step(31);
      EXPECT_NEAR(protein->core.realScaleX, 0.5, 1e-9) << "half size after 0.3 s";
      EXPECT_NEAR(protein->core.realScaleY, 0.5, 1e-9);
      ScriptActors::recycleActor(protein);
    }
}

TEST_F(DefensiveProteinTest, FarFromTheCentreItDriftsTowardsItAlongTheDiagonalOrTheMiddleColumn) {
  struct Case {
    double x, y, stepX, stepY;
  };
  const Case cases[] = {
      {100, 100, +2, +2}, {900, 100, -2, +2}, {900, 450, -2, -2},
      {100, 450, +2, -2}, {100, 260, +2, +2},  // the middle row counts as above the centre
      {512, 460, 0, -1},  {512, 60, 0, +1},    // the middle column, a pixel a step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    auto protein = proteinCentredAt(c.x, c.y);
    step();
    EXPECT_EQ(protein->getXCenter(), c.x + c.stepX);
    EXPECT_EQ(protein->getYCenter(), c.y + c.stepY);
    step();
    EXPECT_EQ(protein->getXCenter(), c.x + 2 * c.stepX);
    ScriptActors::recycleActor(protein);
  }
}

TEST_F(DefensiveProteinTest, OnTheMiddleColumnItClimbsUntilWithinReachOfTheCentre) {
  auto protein = proteinCentredAt(512, 460);
  step(45);
  EXPECT_EQ(protein->getXCenter(), 512);
  EXPECT_EQ(protein->getYCenter(), 415) << "less than 156 from (512, 260)";
  step(4);  // the first wander comes at 0.5 s
  EXPECT_EQ(protein->getYCenter(), 415);
  EXPECT_NEAR(protein->getXVelocity(), 0, SPEED);
}

TEST_F(DefensiveProteinTest, ItWandersOnlyOnceItsWholeBoxIsWithinTheRegion) {
  // From (100, 100) it runs diagonally to the middle row, then along it to
  // the right, zigzagging a pixel pair about it; its left corners come
  // within 201 of the centre when its centre reaches x 338 (119 steps).
  auto protein = proteinCentredAt(100, 100);
  auto script = rules(protein);
  step(118);
  EXPECT_FALSE(script->_InRegion);
  step();
  EXPECT_TRUE(script->_InRegion);
  EXPECT_EQ(protein->getXCenter(), 338);
  // The wander at 0.5 s and 1 s found it outside; the one at 1.5 s moves it.
  step(30);
  EXPECT_NEAR(protein->getXVelocity(), 0, SPEED);
  EXPECT_NEAR(protein->getYVelocity(), 0, SPEED);
  step();
  EXPECT_NEAR(std::hypot(protein->getXVelocity(), protein->getYVelocity()), 8, SPEED);
  const double angle = protein->getAngle();
  step(50);
  EXPECT_GT(std::abs(protein->getAngle() - angle), 9 * 0.0174) << "it spins as it wanders";
}

TEST_F(DefensiveProteinTest, UntouchedItLeavesTheStageAfterFiveSecondsAndTheCount) {
  setAttribute("Actors on Stage", Dynamic(7));
  auto protein = proteinCentredAt(512, 260);
  EXPECT_EQ(count(), 8);
  step(499);
  EXPECT_TRUE(protein->isAlive());
  step();
  EXPECT_FALSE(protein->isAlive());
  EXPECT_EQ(count(), 7);
  step(300);
  EXPECT_EQ(count(), 7);
}

TEST_F(DefensiveProteinTest, ALockDimsAndFreezesThePlayerAndTheReleaseHandsTheSteeringBack) {
  setAttribute("Move Check", Dynamic(true));
  setAttribute("Drag Check", Dynamic(true));
  auto player = playerAt(600, 330);
  step();
  setAttribute("Actors on Stage", Dynamic(4));
  auto protein = proteinCentredAt(600, 330);
  auto script = rules(protein);
  step(2);
  EXPECT_TRUE(script->_Engaged);
  EXPECT_TRUE(soundPlaying(200)) << "the freeze sound";
  EXPECT_EQ(attribute("Move Check"), Dynamic(false));
  EXPECT_EQ(attribute("Drag Check"), Dynamic(false));
  EXPECT_EQ(protein->getXCenter(), player->getXCenter()) << "it sits on the player";
  const double x = player->getX(), y = player->getY();
  // The touch is reported on every step of the lock; the sound and the fade
  // belong to its start.
  step(10);
  EXPECT_EQ(channelsPlaying(200), 1) << "the freeze sound once, not once per report";
  step(40);
  EXPECT_NEAR(player->alpha, 0.5, 1e-6) << "dimmed to half over 0.5 s";
  step(146);
  EXPECT_NEAR(player->alpha, 0.5, 1e-6);
  EXPECT_TRUE(protein->isAlive());
  EXPECT_EQ(player->getX(), x) << "held still, not shoved by the protein on it";
  EXPECT_EQ(player->getY(), y);
  step(4);
  EXPECT_FALSE(protein->isAlive()) << "gone 2 s after the lock";
  EXPECT_EQ(attribute("Move Check"), Dynamic(true));
  EXPECT_EQ(attribute("Drag Check"), Dynamic(false)) << "left to the scenes";
  EXPECT_EQ(count(), 4);
  step(101);
  EXPECT_NEAR(player->alpha, 1, 1e-6) << "back to full over 1 s";
}

TEST_F(DefensiveProteinTest, TouchedJustBeforeItsExpiryTheReleaseTakesItAwayTwoSecondsLater) {
  setAttribute("Actors on Stage", Dynamic(2));
  auto protein = proteinCentredAt(512, 260);
  auto script = rules(protein);
  EXPECT_EQ(count(), 3);
  // Anywhere in the circle the wandering protein could meet the player:
  // the player comes on only at 4.9 s, onto the protein.
  step(490);
  ASSERT_FALSE(script->_Engaged);
  playerAt(protein->getXCenter(), protein->getYCenter());
  step(2);
  ASSERT_TRUE(script->_Engaged);
  step(100);
  EXPECT_TRUE(protein->isAlive()) << "the expiry at 5 s does nothing while it is locked";
  EXPECT_EQ(count(), 3);
  step(96);
  EXPECT_TRUE(protein->isAlive());
  step(4);
  EXPECT_FALSE(protein->isAlive()) << "released about 6.9 s after it came";
  EXPECT_EQ(count(), 2);
}

TEST_F(DefensiveProteinTest, OnceTheLevelIsWonATouchOnlyHaltsThePlayer) {
  setAttribute("Win", Dynamic(true));
  setAttribute("Move Check", Dynamic(true));
  setAttribute("Drag Check", Dynamic(true));
  auto player = playerAt(600, 330);
  step();
  player->setVelocity(0, 5);
  auto protein = proteinCentredAt(600, 330);
  auto script = rules(protein);
  step(3);
  EXPECT_FALSE(script->_Engaged);
  EXPECT_FALSE(soundPlaying(200));
  EXPECT_EQ(attribute("Move Check"), Dynamic(true));
  EXPECT_EQ(attribute("Drag Check"), Dynamic(true));
  EXPECT_NEAR(player->getXVelocity(), 0, SPEED) << "the player's own halt";
  step(60);
  EXPECT_NEAR(player->alpha, 1, 1e-6);
}

TEST_F(DefensiveProteinTest, ASecondProteinLocksDuringALockAndEachLeavesTheCountOnce) {
  setAttribute("Move Check", Dynamic(true));
  auto player = playerAt(600, 330);
  step();
  setAttribute("Actors on Stage", Dynamic(0));
  auto first = proteinCentredAt(600, 330);
  step(100);
  ASSERT_TRUE(rules(first)->_Engaged);
  auto second = proteinCentredAt(player->getXCenter(), player->getYCenter());
  auto secondRules = rules(second);
  step(2);
  EXPECT_TRUE(secondRules->_Engaged);
  EXPECT_EQ(attribute("Move Check"), Dynamic(false));
  // The first release: the second, still sitting on the player, locks it
  // again at its next touch.
  step(100);
  EXPECT_FALSE(first->isAlive());
  EXPECT_TRUE(second->isAlive());
  EXPECT_TRUE(secondRules->_Engaged);
  EXPECT_EQ(attribute("Move Check"), Dynamic(false));
  EXPECT_EQ(count(), 1);
  step(100);
  EXPECT_FALSE(second->isAlive());
  EXPECT_EQ(attribute("Move Check"), Dynamic(true));
  EXPECT_EQ(count(), 0);
}

TEST_F(DefensiveProteinTest, RepeatedTouchesOfOneProteinTakeItOffTheCountOnlyOnce) {
  // Sitting on the player, the protein's touch is reported step after step;
  // each report schedules a release. The first one takes it away, and the
  // others never run, also once the pool has handed the same actor out
  // again as a new protein.
  auto player = playerAt(600, 330);
  step();
  setAttribute("Actors on Stage", Dynamic(5));
  auto protein = proteinCentredAt(600, 330);
  auto script = rules(protein);
  step(40);
  ASSERT_TRUE(script->_Engaged);
  step(162);
  ASSERT_FALSE(protein->isAlive());
  EXPECT_EQ(count(), 5);
  // Taken again at once, far from the player.
  auto again = proteinCentredAt(512, 160);
  EXPECT_EQ(again, protein) << "the pool's actor";
  EXPECT_NE(rules(again), script) << "a new script";
  EXPECT_EQ(count(), 6);
  step(100);
  EXPECT_TRUE(again->isAlive()) << "no release left from its earlier life";
  EXPECT_FALSE(rules(again)->_Engaged);
  EXPECT_EQ(count(), 6);
}

TEST_F(DefensiveProteinTest, DisabledItIsCountedAndSetUpButStaysWhereItIs) {
  setAttribute("Actors on Stage", Dynamic(1));
  auto protein = proteinCentredAt(100, 100);
  protein->disableBehavior("ActorEvents_198");
  EXPECT_EQ(count(), 2);
  EXPECT_NEAR(protein->getAngle(), EIGHTH_TURN, RADIAN);
  step(600);
  EXPECT_EQ(protein->getXCenter(), 100);
  EXPECT_EQ(protein->getYCenter(), 100);
  EXPECT_TRUE(protein->isAlive()) << "its expiry does nothing either";
  EXPECT_EQ(count(), 2);
}

}  // namespace
