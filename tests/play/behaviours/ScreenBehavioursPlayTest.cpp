// The screen behaviours played in "Phase 2-1": staying in bounds (the
// screen clamp, and the playfield clamp while the player's actor is out of
// the level's region), not leaving the screen, moving to the centre,
// anchoring to the screen and the full-screen toggle.
#include <gtest/gtest.h>

#include "com/quorvel/engine/EngineScreen.h"
#include "play/behaviours/BehaviourPlay.h"

namespace {

using play::behaviours::PROJECTILE;
using play::behaviours::SPEAKER;
using runtime::Dynamic;

constexpr int STAY_IN_BOUNDS = 6, MOVE_TO_CENTRE = 91, CANNOT_EXIT_SCREEN = 165, ANCHOR_TO_SCREEN = 166,
              STAY_IN_CIRCLE_REGION = 25, FULL_SCREEN_TOGGLE = 167;

// Where a 12 by 12 projectile is set down and where it is one step later.
struct Placement {
  double x, y;
  double endX, endY;
};

void expectPlacements(play::PlayGame& game, const std::vector<Placement>& cases) {
  std::vector<play::ActorPtr> actors;
  for (const Placement& c : cases) {
    // Made on whole pixels, then moved exactly where the case says.
    actors.push_back(play::behaviours::createActor(PROJECTILE, 300, 300));
    actors.back()->setX(c.x);
    actors.back()->setY(c.y);
  }
  game.steps(2);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("set down at (" + std::to_string(cases[i].x) + ", " + std::to_string(cases[i].y) + ")");
    ASSERT_TRUE(actors[i]);
    EXPECT_EQ(actors[i]->getX(), cases[i].endX);
    EXPECT_EQ(actors[i]->getY(), cases[i].endY);
  }
}

TEST(ScreenBehavioursPlay, StayingInBoundsPutsTheActorOnePixelInsideTheScreen) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  // The player's actor is in the level's region: no playfield clamp.
  game.engine().setGameAttribute("Velko in Region", Dynamic(true));
  ASSERT_TRUE(play::behaviours::attachToType(PROJECTILE, STAY_IN_BOUNDS));
  expectPlacements(game, {
                             {-3, 100, 1, 100},
                             {1020, 40, 1011, 40},
                             {100, 515, 100, 507},
                             {200, -0.2, 200, 0},  // rounded, it is not above the top
                             {300, 400, 300, 400},
                         });
}

TEST(ScreenBehavioursPlay, OutsideTheRegionStayingInBoundsAlsoKeepsTheActorOnThePlayfield) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  // The level sets it when the player's actor enters its region, once,
  // in the first steps.
  game.steps(3);
  game.engine().setGameAttribute("Velko in Region", Dynamic(false));
  ASSERT_TRUE(play::behaviours::attachToType(PROJECTILE, STAY_IN_BOUNDS));
  expectPlacements(game, {
                             {-3, 300, 493, 300},  // the screen clamp, then the field clamp, in one step
                             {600, 110, 600, 115},
                             {700, 400, 700, 400},
                         });
}

TEST(ScreenBehavioursPlay, AnActorThatCannotExitTheScreenStopsAtTheEdgeItCrossed) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  ASSERT_TRUE(play::behaviours::attachToType(PROJECTILE, CANNOT_EXIT_SCREEN));
  const auto left = play::behaviours::createActor(PROJECTILE, 20, 100);
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->core.alwaysSimulate);
  left->setXVelocity(-40);
  left->setYVelocity(-3);
  game.seconds(0.5);
  EXPECT_EQ(left->getX(), 0);
  EXPECT_NEAR(left->getXVelocity(), 0, 1e-4);
  EXPECT_NEAR(left->getYVelocity(), -3, 1e-4) << "only the velocity across the edge";

  const auto down = play::behaviours::createActor(PROJECTILE, 300, 480);
  ASSERT_TRUE(down);
  down->setYVelocity(40);
  game.seconds(0.5);
  EXPECT_EQ(down->getY(), 520 - 12);
  EXPECT_NEAR(down->getYVelocity(), 0, 1e-4);
}

TEST(ScreenBehavioursPlay, MovingToTheCentreBringsTheCornerToTheScreenCentreAndStops) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  ASSERT_TRUE(play::behaviours::attachToType(SPEAKER, MOVE_TO_CENTRE));
  const auto speaker = play::behaviours::createActor(SPEAKER, 600, 100);
  ASSERT_TRUE(speaker);
  game.steps(2);
  EXPECT_EQ(speaker->getXVelocity(), -5);
  EXPECT_EQ(speaker->getYVelocity(), 5);
  // 50 px/s: 88 pixels across and 160 down.
  game.seconds(4);
  EXPECT_EQ(speaker->getX(), 512);
  EXPECT_EQ(speaker->getY(), 260);
  EXPECT_EQ(speaker->getXVelocity(), 0);
  EXPECT_EQ(speaker->getYVelocity(), 0);
}

TEST(ScreenBehavioursPlay, AnAnchoredActorSitsOnTheScreenLayer) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  ASSERT_TRUE(play::behaviours::attachToType(SPEAKER, ANCHOR_TO_SCREEN));
  const auto speaker = play::behaviours::createActor(SPEAKER, 600, 100);
  ASSERT_TRUE(speaker);
  EXPECT_TRUE(speaker->core.isHUD);
}

TEST(ScreenBehavioursPlay, StayingInTheCircleRegionDoesNothing) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  ASSERT_TRUE(play::behaviours::attachToType(SPEAKER, STAY_IN_CIRCLE_REGION));
  const auto speaker = play::behaviours::createActor(SPEAKER, 900, 400);
  ASSERT_TRUE(speaker);
  speaker->setXVelocity(10);
  game.steps(20);
  EXPECT_TRUE(speaker->listeners.whenUpdatedListeners.asArray().items.empty());
  EXPECT_NEAR(speaker->getX(false), 920, 1) << "it goes off the screen unhindered";
  EXPECT_FALSE(game.traced("StayinCircleRegion"));
}

TEST(ScreenBehavioursPlay, EachClickOnTheFullScreenActorSwitchesFullScreenModeOnOrOff) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  ASSERT_TRUE(play::behaviours::attachToType(SPEAKER, FULL_SCREEN_TOGGLE));
  const auto speaker = play::behaviours::createActor(SPEAKER, 700, 40);
  ASSERT_TRUE(speaker);
  game.moveMouse(100, 480);
  game.steps(3);
  ASSERT_FALSE(game.engine().view.isInFullScreen());
  for (const bool expected : {true, false}) {
    // Full-screen mode may scale and move the game's area on the window:
    // the pointer goes where the actor's centre is shown now, over it
    // first, then the press, as a hand does.
    const auto& shown = quorvel::engine::EngineScreen::screen;
    const double x = speaker->getXCenter() * shown.screenScaleX + shown.screenOffsetX;
    const double y = speaker->getYCenter() * shown.screenScaleY + shown.screenOffsetY;
    game.moveMouse(x, y);
    game.steps(2);
    game.click(x, y);
    game.steps(2);
    EXPECT_EQ(game.engine().view.isInFullScreen(), expected);
  }
}

}  // namespace
