// The colour levels as a player meets them: the number keys and the
// on-screen selectors give the player's actor a colour and move the marker
// under its selector, each level listening to its own colours only; and the
// colour decides what the player cuts: a genome of its colour is cut and
// counted, one of another colour passes through untouched.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cmath>
#include <string>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/phage/PhagePlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using play::levels::levelScript;

// "Phase 3-1": player 3, marker 6, red selector 4, blue selector 5.
constexpr int PHASE_3_1 = 14;
// "Phase 3-2": player 2, marker 6, orange selector 4, green selector 5.
constexpr int PHASE_3_2 = 13;

// The marker stands with its left edge at the selector's, rounded.
void expectMarkerUnder(PlayGame& game, int marker, int selector) {
  EXPECT_EQ(game.actor(marker)->getX(), std::round(game.actor(selector)->getX(false)))
      << "marker " << marker << " under selector " << selector;
}

// Moves the pointer over the selector, lets a step see it there, then
// presses the button (the press is read in the step after).
void pressOver(PlayGame& game, const play::ActorPtr& selector) {
  const double x = selector->getXCenter(), y = selector->getYCenter();
  game.moveMouse(x, y);
  game.steps(2);
  game.mouseDown(x, y);
  game.steps(1);
}

TEST(ColourSelection, InPhaseThreeOneTheKeysAndTheSelectorsChooseRedOrBlue) {
  PlayGame game(PHASE_3_1);
  game.steps(2);
  auto player = game.actor(3), marker = game.actor(6), red = game.actor(4), blue = game.actor(5);
  ASSERT_TRUE(player && marker && red && blue);
  EXPECT_EQ(player->getAnimation(), "Red") << "starts in the level's first colour";
  expectMarkerUnder(game, 6, 4);
  const double markerY = marker->getY();

  game.tap(SDLK_2);
  EXPECT_EQ(player->getAnimation(), "Blue");
  expectMarkerUnder(game, 6, 5);
  EXPECT_EQ(marker->getY(), markerY) << "the marker moves across only";

  // Over the red selector without a press, and releasing there, change nothing.
  game.moveMouse(red->getXCenter(), red->getYCenter());
  game.steps(5);
  EXPECT_EQ(player->getAnimation(), "Blue") << "hovering chooses nothing";
  pressOver(game, red);
  EXPECT_EQ(player->getAnimation(), "Red") << "a press over the selector chooses";
  expectMarkerUnder(game, 6, 4);

  game.tap(SDLK_2);
  ASSERT_EQ(player->getAnimation(), "Blue");
  game.mouseUp(red->getXCenter(), red->getYCenter());
  game.steps(3);
  EXPECT_EQ(player->getAnimation(), "Blue") << "a release over the selector chooses nothing";

  // Holding a key chooses once: the colour set by the selector meanwhile stays.
  game.keyDown(SDLK_1);
  game.steps(2);
  ASSERT_EQ(player->getAnimation(), "Red");
  game.mouseUp(red->getXCenter(), red->getYCenter());
  pressOver(game, blue);
  ASSERT_EQ(player->getAnimation(), "Blue");
  game.steps(20);
  EXPECT_EQ(player->getAnimation(), "Blue") << "a held key does not repeat its choice";
  game.keyUp(SDLK_1);
  game.steps(2);
  EXPECT_EQ(player->getAnimation(), "Blue") << "nor does its release choose";
}

TEST(ColourSelection, PhaseThreeTwoListensOnlyToThreeAndFour) {
  PlayGame game(PHASE_3_2);
  game.steps(2);
  auto player = game.actor(2);
  ASSERT_TRUE(player && game.actor(6) && game.actor(4) && game.actor(5));
  EXPECT_EQ(player->getAnimation(), "Orange") << "starts in the level's first colour";
  expectMarkerUnder(game, 6, 4);

  game.tap(SDLK_4);
  EXPECT_EQ(player->getAnimation(), "Green");
  expectMarkerUnder(game, 6, 5);
  for (SDL_Keycode other : {SDLK_1, SDLK_2}) {
    game.tap(other);
    EXPECT_EQ(player->getAnimation(), "Green") << "not a colour of this level";
    expectMarkerUnder(game, 6, 5);
  }
  game.tap(SDLK_3);
  EXPECT_EQ(player->getAnimation(), "Orange");
  expectMarkerUnder(game, 6, 4);
}

// A genome of the player's colour is cut and counted, one of another colour
// is not touched at all: it keeps its look, stays, and counts nothing.
TEST(ColourSelection, ARedPlayerCutsARedGenomeAndPassesThroughABlueOne) {
  PlayGame game(PHASE_3_1);
  play::phage::clearTheStage(game);
  auto script = levelScript(game, PHASE_3_1);
  auto player = game.actor(3);
  ASSERT_TRUE(script && player);
  game.tap(SDLK_1);
  ASSERT_EQ(player->getAnimation(), "Red");

  auto blue = play::phage::setDown(142, 0, 0);
  ASSERT_TRUE(play::levels::paintGenome(blue, "Blue"));
  blue->setXCenter(player->getXCenter());
  blue->setYCenter(player->getYCenter());
  game.steps(30);
  EXPECT_EQ(blue->getAnimation(), "Blue") << "not cut";
  EXPECT_TRUE(blue->isAlive());
  EXPECT_EQ(script->_ViralGenomeCount, 0) << "not counted";

  auto red = play::phage::setDown(142, 0, 0);
  ASSERT_TRUE(play::levels::paintGenome(red, "Red"));
  red->setXCenter(player->getXCenter());
  red->setYCenter(player->getYCenter());
  ASSERT_TRUE(game.stepUntil([&] { return script->_ViralGenomeCount == 1; }, 10)) << "the red one is caught";
  EXPECT_EQ(red->getAnimation(), "CutR");
  game.steps(30);
  EXPECT_EQ(blue->getAnimation(), "Blue") << "the blue one is still untouched";
  EXPECT_EQ(script->_ViralGenomeCount, 1);
}

}  // namespace
