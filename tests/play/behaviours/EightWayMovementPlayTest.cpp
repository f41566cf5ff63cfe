// Eight-way movement played in "Phase 2-1": the arrow keys walk a speaker
// at 300 px/s straight and about 212 px/s on each axis diagonally, it
// stops when no key is held, and it shows the moving and idle animations
// of its direction.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cmath>
#include <string>
#include <vector>

#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "play/behaviours/BehaviourPlay.h"
#include "scripts/behaviours/EightWayMovement.h"

namespace {

using play::behaviours::SPEAKER;
using runtime::Dynamic;
using scripts::behaviours::Design_7_7_8WayMovement;

// Handed to attachToType to pick the behaviour. The script it puts on the actor is read back as
// Design_7_7_8WayMovement.
constexpr int EIGHT_WAY = 7;
// One second of holding moves it by the speed, within a step or two of
// the key being read.
constexpr double SLACK = 7;

// The behaviour is attached to the actor type, not to one actor, so this comes before the speaker
// is created. A failed attachment gives null, which each caller must check before using the actor.
// Eight animation slots share six animations: idle left looks like idle up ("Speech 5") and idle
// right like idle down ("Speech 6"), so an idle check only tells a direction together with the
// move made just before it.
play::ActorPtr walker(play::PlayGame& game) {
  play::behaviours::quietLevel(game);
  const bool attached = play::behaviours::attachToType(SPEAKER, EIGHT_WAY,
                                                       {{"Up Control", Dynamic("up")},
                                                        {"Down Control", Dynamic("down")},
                                                        {"Left Control", Dynamic("left")},
                                                        {"Right Control", Dynamic("right")},
                                                        {"Up Animation", Dynamic("Speech 1")},
                                                        {"Down Animation", Dynamic("Speech 2")},
                                                        {"Left Animation", Dynamic("Speech 3")},
                                                        {"Right Animation", Dynamic("Speech 4")},
                                                        {"Up Animation (Idle)", Dynamic("Speech 5")},
                                                        {"Down Animation (Idle)", Dynamic("Speech 6")},
                                                        {"Left Animation (Idle)", Dynamic("Speech 5")},
                                                        {"Right Animation (Idle)", Dynamic("Speech 6")}});
  return attached ? play::behaviours::createActor(SPEAKER, 100, 100) : nullptr;
}

TEST(EightWayMovementPlay, HoldingAnArrowWalksStraightAtThreeHundredPixelsASecondThenStopsIdle) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = walker(game);
  ASSERT_TRUE(speaker);
  const auto script = play::behaviours::scriptOf<Design_7_7_8WayMovement>(speaker, "8WayMovement");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->_Sqrt2, std::sqrt(2.0));
  // The start is measured after these steps, so whatever the new actor does in its first steps is
  // not counted as travel.
  game.steps(2);

  const double x0 = speaker->getX(false), y0 = speaker->getY(false);
  game.keyDown(SDLK_RIGHT);
  // A velocity of 30 stands for 300 px/s, or 3 px in each of the 100 steps of a second. SLACK
  // therefore allows about two steps of extra or missing travel.
  game.steps(100);
  // Velocity and moving animation are read while the key is still down, since both change once it
  // is let go.
  EXPECT_EQ(speaker->getXVelocity(), 30);
  EXPECT_EQ(speaker->getAnimation(), "Speech 4") << "moving right";
  game.keyUp(SDLK_RIGHT);
  game.steps(2);
  EXPECT_NEAR(speaker->getX(false) - x0, 300, SLACK);
  EXPECT_EQ(speaker->getY(false), y0);
  EXPECT_EQ(speaker->getXVelocity(), 0);
  EXPECT_EQ(speaker->getAnimation(), "Speech 6") << "idle after moving right";
  const double stopped = speaker->getX(false);
  game.steps(50);
  EXPECT_EQ(speaker->getX(false), stopped) << "no key, no motion";

  // Y grows downwards, so the distance walked up is the old value minus the new one: 50 steps of 3
  // px make 150.
  const double yUp = speaker->getY(false);
  game.keyDown(SDLK_UP);
  game.steps(50);
  EXPECT_EQ(speaker->getAnimation(), "Speech 1") << "moving up";
  game.keyUp(SDLK_UP);
  game.steps(2);
  EXPECT_NEAR(yUp - speaker->getY(false), 150, SLACK);
  EXPECT_EQ(speaker->getAnimation(), "Speech 5") << "idle after moving up";
}

TEST(EightWayMovementPlay, DiagonalMotionIsSlowedToTheStraightSpeedAndShowsTheSidewaysAnimation) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = walker(game);
  ASSERT_TRUE(speaker);
  game.steps(2);
  const double x0 = speaker->getX(false), y0 = speaker->getY(false);
  game.keyDown(SDLK_RIGHT);
  game.keyDown(SDLK_DOWN);
  game.steps(100);
  // 30 divided by the square root of two is about 21.213, which over 100 steps gives 212.1 px on
  // each axis and, by Pythagoras, 300 px along the diagonal.
  EXPECT_DOUBLE_EQ(speaker->getXVelocity(), 21.213203435596423);
  EXPECT_DOUBLE_EQ(speaker->getYVelocity(), 21.213203435596423);
  EXPECT_EQ(speaker->getAnimation(), "Speech 4") << "diagonal shows the right animation";
  game.keyUp(SDLK_RIGHT);
  game.keyUp(SDLK_DOWN);
  game.steps(2);
  const double dx = speaker->getX(false) - x0, dy = speaker->getY(false) - y0;
  EXPECT_NEAR(dx, 212.1, SLACK);
  EXPECT_NEAR(dy, 212.1, SLACK);
  EXPECT_NEAR(std::hypot(dx, dy), 300, SLACK) << "the straight speed";

  // Left and right cancel: only up is left.
  game.keyDown(SDLK_LEFT);
  game.keyDown(SDLK_RIGHT);
  game.keyDown(SDLK_UP);
  game.steps(3);
  EXPECT_EQ(speaker->getXVelocity(), 0);
  // The full 30 and not 21.2: the slowing goes by the direction left after cancelling, not by how
  // many keys are held.
  EXPECT_EQ(speaker->getYVelocity(), -30);
  EXPECT_EQ(speaker->getAnimation(), "Speech 1");
}

TEST(EightWayMovementPlay, WithoutControlsAMessageMovesTheActorForOneStep) {
  play::PlayGame game(play::behaviours::LEVEL);
  play::behaviours::quietLevel(game);
  // "Left Control" is still set, so the speaker standing still under a held left arrow is down to
  // "Use Controls" being false and not to a missing key.
  ASSERT_TRUE(play::behaviours::attachToType(SPEAKER, EIGHT_WAY,
                                             {{"Use Controls", Dynamic(false)}, {"Left Control", Dynamic("left")}}));
  const auto speaker = play::behaviours::createActor(SPEAKER, 400, 100);
  ASSERT_TRUE(speaker);
  game.steps(2);
  game.keyDown(SDLK_LEFT);
  game.steps(2);
  EXPECT_EQ(speaker->getXVelocity(), 0) << "the controls are not read";
  // The left arrow stays down from here to the end, so the return to zero a step later also shows
  // that the held key does not carry the motion on.
  speaker->scripting.behaviors->call("_customEvent_MoveLeft", {});
  game.steps(1);
  EXPECT_EQ(speaker->getXVelocity(), -30);
  EXPECT_EQ(speaker->getYVelocity(), 0);
  game.steps(1);
  EXPECT_EQ(speaker->getXVelocity(), 0) << "a request lasts one step";
  game.keyUp(SDLK_LEFT);
}

}  // namespace
