// Firing bullets played in "Phase 2-1": a speaker firing projectiles
// (type 47) while the mouse button is held, three a second, from its
// centre in the direction its mode gives; with ammunition, five shots
// until a reload.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "play/behaviours/BehaviourPlay.h"
#include "scripts/behaviours/FireBullet.h"

namespace {

using play::behaviours::PROJECTILE;
using play::behaviours::SPEAKER;
using runtime::Dynamic;
using scripts::behaviours::Design_1_1_FireBullet;

constexpr int FIRE_BULLET = 1;
// The speaker's corner and so its centre: clear of the player's actor in
// the middle of the screen.
constexpr double LEFT = 40, TOP = 0, CENTRE_X = LEFT + 120, CENTRE_Y = TOP + 120;
// Where the mouse is held: over nothing that answers a press.
constexpr double PRESS_X = 1000, PRESS_Y = 500;

play::ActorPtr shooter(play::PlayGame& game, const scripts_testing::AttributeValues& values) {
  play::behaviours::quietLevel(game);
  if (!play::behaviours::attachToType(SPEAKER, FIRE_BULLET, values)) return nullptr;
  return play::behaviours::createActor(SPEAKER, LEFT, TOP);
}

// The projectiles alive now, whoever fired them.
std::set<play::ActorPtr> bullets(const play::PlayGame& game) {
  const auto alive = game.actorsOfType(PROJECTILE);
  return {alive.begin(), alive.end()};
}

TEST(FireBulletPlay, HoldingTheMouseButtonFiresThreeBulletsASecondRightFromTheCentre) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = shooter(game, {{"Bullet Type", Dynamic(PROJECTILE)}});
  ASSERT_TRUE(speaker);
  game.steps(2);
  ASSERT_TRUE(bullets(game).empty());

  game.mouseDown(PRESS_X, PRESS_Y);
  game.steps(1);
  auto fired = bullets(game);
  ASSERT_EQ(fired.size(), 1u) << "the first shot in the first step with the button down";
  const auto first = *fired.begin();
  EXPECT_NEAR(first->getXCenter(), CENTRE_X, 0.5) << "centred on the speaker";
  EXPECT_NEAR(first->getYCenter(), CENTRE_Y, 0.5);
  EXPECT_NEAR(first->getXVelocity(), 50, 1e-4) << "right at speed 50";
  EXPECT_NEAR(first->getYVelocity(), 0, 1e-4);
  EXPECT_EQ(first->getActorValue("FireBullet_Creator"), Dynamic(speaker));

  game.steps(99);
  const auto firstThree = bullets(game);
  EXPECT_EQ(firstThree.size(), 3u) << "one second: a shot every 333 ms";
  game.mouseUp(PRESS_X, PRESS_Y);
  game.steps(50);
  EXPECT_EQ(bullets(game).size(), 3u) << "let go, no more";

  // At 500 px/s they are off the right edge in under two seconds, and gone
  // back to the engine once off the screen.
  game.seconds(2);
  EXPECT_TRUE(bullets(game).empty());
  EXPECT_TRUE(first->recycled) << "recycled, to be fired again";
  game.mouseDown(PRESS_X, PRESS_Y);
  game.steps(1);
  const auto next = bullets(game);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_TRUE(firstThree.count(*next.begin())) << "the next shot reuses a recycled bullet";
}

TEST(FireBulletPlay, AmmunitionAllowsFiveShotsUntilAReload) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker =
      // Slow bullets (50 px/s), which stay on the screen to be counted.
      shooter(game,
              {{"Bullet Type", Dynamic(PROJECTILE)}, {"Use Ammunition", Dynamic(true)}, {"Bullet Speed", Dynamic(5)}});
  ASSERT_TRUE(speaker);
  const auto script = play::behaviours::scriptOf<Design_1_1_FireBullet>(speaker, "FireBullet");
  ASSERT_TRUE(script);
  game.mouseDown(PRESS_X, PRESS_Y);
  game.seconds(3);
  EXPECT_EQ(bullets(game).size(), 5u);
  EXPECT_EQ(script->_CurrentAmmunition, 0);
  speaker->scripting.behaviors->call("_customEvent_Reload", {});
  EXPECT_EQ(script->_CurrentAmmunition, 5);
  game.seconds(1);
  EXPECT_EQ(bullets(game).size(), 5u + 3u);
  game.mouseUp(PRESS_X, PRESS_Y);
}

TEST(FireBulletPlay, WithALimitOnlyTheActorsOwnBulletsAliveCount) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = shooter(game, {{"Bullet Type", Dynamic(PROJECTILE)}, {"Limit Bullets Alive", Dynamic(true)}});
  ASSERT_TRUE(speaker);
  // A second firer of the same bullets, lower down.
  const auto other = play::behaviours::createActor(SPEAKER, LEFT, 280);
  ASSERT_TRUE(other);
  game.mouseDown(PRESS_X, PRESS_Y);
  game.seconds(1.5);
  game.mouseUp(PRESS_X, PRESS_Y);
  int mine = 0, theirs = 0;
  for (const auto& bullet : bullets(game)) {
    if (bullet->getActorValue("FireBullet_Creator") == Dynamic(speaker)) ++mine;
    if (bullet->getActorValue("FireBullet_Creator") == Dynamic(other)) ++theirs;
  }
  EXPECT_EQ(mine, 1) << "one alive at most, and bullets are never taken off";
  EXPECT_EQ(theirs, 1) << "the other firer's bullet did not count against it";
}

TEST(FireBulletPlay, TheDirectionModesAimTheBullet) {
  play::PlayGame game(play::behaviours::LEVEL);
  // Shots only by message here.
  const auto speaker = shooter(game, {{"Bullet Type", Dynamic(PROJECTILE)},
                                      {"Use the Mouse", Dynamic(false)},
                                      {"Use Controls", Dynamic(false)},
                                      {"Bullet Speed", Dynamic(10.0)}});
  ASSERT_TRUE(speaker);
  const auto script = play::behaviours::scriptOf<Design_1_1_FireBullet>(speaker, "FireBullet");
  ASSERT_TRUE(script);
  speaker->setAnimation("Speech 4");
  struct Case {
    const char* mode;
    double direction;   // "Direction"
    double angle;       // the speaker's, in radians
    const char* up;     // "Up Animations"
    const char* right;  // "Right Animations"
    double expected;    // the fire direction
  };
  const Case cases[] = {
      {"Absolute", -90, 0, "", "", -90},
      {"Relative", 0, 1.5707963267948502, "", "", 90.00000000000267},
      {"Based on Animations", 0, 0, "Speech", "4", -90},  // up is tried first
      {"Based on Animations", 0, 0, "", "4", 0},          // an empty marker never matches
      {"Absolute", 180, 0, "", "", 180},
      {"", 45, 0, "", "", 180},  // no mode: the last direction stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.expected));
    script->_DirectionMode = c.mode;
    script->_Direction = c.direction;
    script->_UpAnimations = c.up;
    script->_RightAnimations = c.right;
    speaker->setAngle(c.angle);
    const auto before = bullets(game);
    speaker->scripting.behaviors->call("_customEvent_FireBullet", {});
    game.steps(2);  // the request waits for the next step the listener runs in
    EXPECT_NEAR(script->_FireDirection, c.expected, 1e-6);
    play::ActorPtr shot;
    for (const auto& b : bullets(game))
      if (!before.count(b)) shot = b;
    ASSERT_TRUE(shot);
    const double r = c.expected * 0.01745329251994278;
    EXPECT_NEAR(shot->getXVelocity(), std::cos(r) * 10, 1e-4);
    EXPECT_NEAR(shot->getYVelocity(), std::sin(r) * 10, 1e-4);
    game.steps(40);  // past the pause after a shot
  }
}

}  // namespace
