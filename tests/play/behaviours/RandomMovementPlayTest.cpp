// Random movement played in "Phase 2-1" on projectiles: each draws a new
// direction at its own period of 6 to 13 seconds, walks it at 70 px/s,
// and draws again within 0.2 s when it is blocked.
#include <gtest/gtest.h>

#include "com/quorvel/physics/B2Body.h"
#include "play/behaviours/BehaviourPlay.h"
#include "scripts/behaviours/RandomMovement.h"

namespace {

using play::behaviours::PROJECTILE;
using runtime::Dynamic;
using scripts::behaviours::Design_24_24_RandomMovement;

constexpr int RANDOM_MOVEMENT = 24;

std::shared_ptr<Design_24_24_RandomMovement> wanderer(const play::ActorPtr& actor) {
  return play::behaviours::scriptOf<Design_24_24_RandomMovement>(actor, "RandomMovement");
}

TEST(RandomMovementPlay, EachActorDrawsADirectionAtItsOwnPeriodOfSixToThirteenSeconds) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  // Standing still, so that it meets nothing that would make it draw early.
  ASSERT_TRUE(play::behaviours::attachToType(PROJECTILE, RANDOM_MOVEMENT, {{"Speed", Dynamic(0.0)}}));
  const auto actor = play::behaviours::createActor(PROJECTILE, 300, 40);
  const auto script = wanderer(actor);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->_MoveDir, "") << "a fresh actor has no direction yet";

  // A draw writes 1 to 4; 0 shows that none has happened since.
  std::vector<int> drawnAt;
  // Three draws of the longest period (13 s) fit in 40 s.
  for (int i = 0; i < 4000 && drawnAt.size() < 3; ++i) {
    game.steps(1);
    if (script->_RandomNumber != 0) {
      drawnAt.push_back(game.stepsRun());
      EXPECT_GE(script->_RandomNumber, 1);
      EXPECT_LE(script->_RandomNumber, 4);
      EXPECT_NE(script->_MoveDir, "");
      script->_RandomNumber = 0;
    }
  }
  ASSERT_EQ(drawnAt.size(), 3u);
  const int period = drawnAt[1] - drawnAt[0];
  EXPECT_GE(period, 600) << "steps of 10 ms";
  EXPECT_LT(period, 1300);
  EXPECT_NEAR(drawnAt[2] - drawnAt[1], period, 1) << "the period is drawn once";
  EXPECT_NEAR(drawnAt[0], period, 2) << "the first draw comes one period after start";
}

TEST(RandomMovementPlay, TheDirectionIsWalkedAtSeventyPixelsASecond) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  ASSERT_TRUE(play::behaviours::attachToType(PROJECTILE, RANDOM_MOVEMENT));
  const auto actor = play::behaviours::createActor(PROJECTILE, 600, 40);
  const auto script = wanderer(actor);
  ASSERT_TRUE(script);
  script->_MoveDir = "left";
  game.steps(7);  // the motion task runs every 60 ms
  EXPECT_NEAR(actor->getXVelocity(), -7, 1e-4);
  EXPECT_NEAR(actor->getYVelocity(), 0, 1e-4);
  const double x0 = actor->getX(false);
  game.steps(100);
  EXPECT_NEAR(x0 - actor->getX(false), 70, 1.5);

  // Its tasks follow the actor's life, not the behaviour's flag.
  actor->disableBehavior("RandomMovement");
  script->_MoveDir = "down";
  game.steps(7);
  EXPECT_NEAR(actor->getXVelocity(), 0, 1e-4);
  EXPECT_NEAR(actor->getYVelocity(), 7, 1e-4) << "disabled, it still walks";
}

TEST(RandomMovementPlay, ABlockedActorDrawsANewDirectionWithinAFifthOfASecond) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  // The wall: a projectile without the behaviour, its body made static.
  const auto wall = play::behaviours::createActor(PROJECTILE, 400, 40);
  ASSERT_TRUE(wall && wall->core.body);
  wall->core.body->setType(0);
  ASSERT_TRUE(play::behaviours::attachToType(PROJECTILE, RANDOM_MOVEMENT));
  const auto actor = play::behaviours::createActor(PROJECTILE, 360, 40);
  const auto script = wanderer(actor);
  ASSERT_TRUE(script);
  script->_MoveDir = "right";

  ASSERT_TRUE(game.stepUntil([&] { return script->_Collided; }, 200)) << "it reaches the wall";
  const int hit = game.stepsRun();
  EXPECT_EQ(script->_RandomNumber, 0) << "no draw yet";
  // Pressed against the wall it collides on every step, so a new check
  // follows each one; the first comes 200 ms after the first collision.
  ASSERT_TRUE(game.stepUntil([&] { return script->_RandomNumber != 0; }, 40)) << "stuck, it drew anew";
  EXPECT_NEAR(game.stepsRun() - hit, 20, 2);
  EXPECT_EQ(script->_RecordedXCoor, actor->getX());
}

TEST(RandomMovementPlay, AnActorThatMovesOnAfterACollisionKeepsItsDirection) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  // Something it shoves aside: a projectile without the behaviour, free.
  const auto pushed = play::behaviours::createActor(PROJECTILE, 400, 40);
  ASSERT_TRUE(play::behaviours::attachToType(PROJECTILE, RANDOM_MOVEMENT));
  const auto actor = play::behaviours::createActor(PROJECTILE, 360, 40);
  const auto script = wanderer(actor);
  ASSERT_TRUE(script);
  script->_MoveDir = "right";
  ASSERT_TRUE(game.stepUntil([&] { return script->_Collided; }, 200));
  // Shoving the other along, it collides on and on, and moves on each time.
  game.steps(60);
  EXPECT_GT(pushed->getX(), 400) << "shoved";
  EXPECT_EQ(script->_RandomNumber, 0) << "it moved on: no new draw";
  EXPECT_EQ(script->_MoveDir, "right");
}

}  // namespace
