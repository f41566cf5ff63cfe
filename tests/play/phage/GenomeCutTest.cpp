// The player's actor touching a genome cuts it: the genome shows "Cut", the
// catch counts, and the genome leaves the stage 0.75 s later, off the count
// of actors on stage.
#include <gtest/gtest.h>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/phage/PhagePlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using namespace play::phage;

TEST(GenomeCut, ATouchedGenomeShowsCutAndLeavesThreeQuartersOfASecondLater) {
  PlayGame game(9);
  clearTheStage(game);
  auto script = play::levels::levelScript(game, 9);
  ASSERT_NE(script, nullptr);
  auto player = game.actor(1);
  ASSERT_NE(player, nullptr);
  game.steps(2);
  const double onStage = game.attribute("Actors on Stage").toFloat();
  auto genome = setDown(33, 0, 0);
  genome->setXCenter(player->getXCenter());
  genome->setYCenter(player->getYCenter());
  EXPECT_EQ(game.attribute("Actors on Stage").toFloat(), onStage + 1) << "it counts itself";
  ASSERT_TRUE(game.stepUntil([&] { return script->_ViralGenomeCount == 1; }, 5)) << "the catch counts";
  const int touched = game.stepsRun();
  EXPECT_EQ(genome->getAnimation(), "Cut");
  game.steps(73);
  EXPECT_TRUE(genome->isAlive()) << "still there before 0.75 s";
  EXPECT_EQ(genome->getAnimation(), "Cut");
  game.stepUntil([&] { return !genome->isAlive(); }, 5);
  EXPECT_FALSE(genome->isAlive()) << "gone at 0.75 s";
  EXPECT_NEAR(game.stepsRun() - touched, 75, 1);
  EXPECT_EQ(game.attribute("Actors on Stage").toFloat(), onStage) << "off the count again";
  EXPECT_EQ(script->_ViralGenomeCount, 1) << "one catch, however long it touched";
}

}  // namespace
