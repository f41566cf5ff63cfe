// The levels of phase 1 beyond what every level does: "Phase 1-2" won with
// its five catches opens "Phase 1-3" with a circle, the lives carrying over
// and the genomes building parts again there; the banner is kept in
// "Success Window" on the top layer (one layer up per frame in "Phase 1-1").
#include <gtest/gtest.h>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/phage/PhagePlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using play::levels::catchGenome;
using play::levels::levelScript;
using runtime::Dynamic;

TEST(PhaseOne, PhaseOneTwoWonLeadsToPhaseOneThreeWithItsLivesAndPartsBuiltAgain) {
  PlayGame game(7);
  auto script = levelScript(game, 7);
  ASSERT_NE(script, nullptr);
  game.engine().setGameAttribute("Lives", Dynamic(3));
  game.steps(2);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_FALSE(script->_Win) << "before catch " << n;
    ASSERT_GE(catchGenome(game, 35), 0) << "catch " << n;
  }
  game.steps(1);
  EXPECT_TRUE(script->_Win);
  ASSERT_NE(script->_SuccessWindow, nullptr) << "the banner kept";
  EXPECT_EQ(script->_SuccessWindow->core.typeID, 201);
  game.steps(1);
  EXPECT_EQ(script->_SuccessWindow->identity.layer, game.engine().layerStack.topLayer) << "on the top layer";
  ASSERT_TRUE(game.stepUntil([&] { return game.transitioning(); }, 210));
  EXPECT_EQ(game.engine().scenes.sceneToEnter, 8);
  EXPECT_EQ(play::levels::describeTransition(game.engine().scenes.enter), "circle-in 0.5 #000000");
  ASSERT_TRUE(game.stepUntilScene(8, 400));
  EXPECT_EQ(game.attribute("Lives"), Dynamic(3)) << "carried over";
  EXPECT_EQ(game.attribute("Phase"), Dynamic(1)) << "the game data's, set by no later level";
  EXPECT_EQ(game.hitCount("level%20start", "Level%20103%20start", 2), 1);

  // The won level left "Win" set; the new level's mute button clears it as
  // it starts, so the genomes build parts again.
  play::phage::clearTheStage(game);
  quorvel::api::ScriptActors::recycleActor(game.actor(1));
  play::phage::setDown(37, 580, 139);
  EXPECT_TRUE(game.stepUntil([&] { return !game.actorsOfType(15).empty(); }, 205)) << "a head built in the new level";
}

}  // namespace
