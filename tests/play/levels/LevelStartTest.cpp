// The state a level starts in, with the scene's own start run before the
// scripts of its actors: "Phase 2-1" refills the lives and sets the phase;
// the next level of the phase keeps them, and starts not won whatever the
// last level left.
#include <gtest/gtest.h>

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/engine/Engine.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "runtime/Class.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using runtime::Dynamic;

TEST(LevelStart, PhaseTwoOneRefillsTheLivesAndTheNextLevelKeepsThem) {
  PlayGame game(9);
  // As stored by the start: integers stay integers.
  EXPECT_TRUE(game.attribute("Lives").isInt());
  EXPECT_EQ(game.attribute("Lives"), Dynamic(6));
  EXPECT_TRUE(game.attribute("Phase").isInt());
  EXPECT_EQ(game.attribute("Phase"), Dynamic(2));
  EXPECT_EQ(game.attribute("Counter Variable"), Dynamic(0));
  EXPECT_EQ(game.attribute("Move Check"), Dynamic(true));
  EXPECT_EQ(game.attribute("Drag Check"), Dynamic(false));
  EXPECT_EQ(game.attribute("Actors on Stage"), Dynamic(1)) << "nothing placed counts itself";

  auto script = play::levels::levelScript(game, 9);
  ASSERT_NE(script, nullptr);
  game.engine().setGameAttribute("Lives", Dynamic(4));
  game.engine().setGameAttribute("Phase", Dynamic(7));
  script->_ViralGenomeCount = 6;
  ASSERT_TRUE(game.stepUntilScene(66, 400));
  EXPECT_EQ(game.attribute("Win"), Dynamic(true)) << "the won level left it so";

  quorvel::api::ScriptScenes::switchScene(10);
  ASSERT_TRUE(game.stepUntilScene(10, 400));
  EXPECT_EQ(game.attribute("Lives"), Dynamic(4)) << "carried over";
  EXPECT_EQ(game.attribute("Phase"), Dynamic(7)) << "set by the phase's first level only";
  EXPECT_EQ(game.attribute("Move Check"), Dynamic(true));
  EXPECT_EQ(game.attribute("Actors on Stage"), Dynamic(1));
  EXPECT_EQ(game.hitCount("level%20start", "Level%20202%20start", 3), 1);
  // The mute button every level holds clears "Win" as it starts, after
  // the scene's own start.
  if (runtime::findClass("scripts.ActorEvents_237"))
    EXPECT_EQ(game.attribute("Win"), Dynamic(false)) << "a new level is not won";
}

}  // namespace
