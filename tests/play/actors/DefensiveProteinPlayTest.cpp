// The defensive protein against the player in "Phase 4-1", played in the
// real game: its touch plays the freeze sound, dims the player's actor to
// half and keeps the arrow keys from steering it for 2 s, after which they
// steer it again.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cmath>
#include <memory>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/phage/DefensiveProtein.h"

namespace {

using quorvel::api::ScriptActors;
using runtime::Dynamic;

constexpr int PHASE_4_1 = 52;
constexpr int PLAYER_AID = 3;  // the level's actor of type 81
constexpr int SPACER_AID = 20;
constexpr int FREEZE_SOUND = 200;

// Steps with the right arrow held and returns how far the player went.
double heldRight(play::PlayGame& game, const play::ActorPtr& player, int steps) {
  const double x = player->getX(false);
  game.steps(steps);
  return player->getX(false) - x;
}

TEST(DefensiveProteinPlay, ATouchFreezesThePlayerForTwoSeconds) {
  play::PlayGame game(PHASE_4_1);
  auto player = game.actor(PLAYER_AID);
  ASSERT_TRUE(player);
  ASSERT_EQ(player->core.typeID, 81);
  // What the level's own script lets in (genomes, and their proteins)
  // would touch the player at random times: here only the protein that the
  // test releases counts. The spacer array shoves what it passes.
  for (const auto& b : game.engine().scenes.behaviors->list()) b->enabled = false;
  ScriptActors::recycleActor(game.actor(SPACER_AID));
  game.engine().setGameAttribute("Move Check", Dynamic(true));
  game.steps(2);

  game.keyDown(SDLK_RIGHT);
  EXPECT_GT(heldRight(game, player, 11), 15) << "the arrows steer it before the touch";
  game.keyUp(SDLK_RIGHT);
  game.steps(2);

  auto protein = ScriptActors::createRecycledActor(ScriptActors::getActorType(198), 0, 0, ScriptActors::FRONT);
  protein->setXCenter(player->getXCenter());
  protein->setYCenter(player->getYCenter());
  std::shared_ptr<scripts::phage::ActorEvents_198> rules;
  for (const auto& b : protein->scripting.behaviors->list())
    if (b->name == "ActorEvents_198") rules = std::dynamic_pointer_cast<scripts::phage::ActorEvents_198>(b->script);
  ASSERT_TRUE(rules);
  ASSERT_TRUE(game.stepUntil([&] { return rules->_Engaged; }, 5)) << "the protein locks on";
  const int lockedAt = game.stepsRun();
  EXPECT_TRUE(play::levels::soundPlaying(game, FREEZE_SOUND));

  game.steps(50);
  // Each step's report of the touch starts the fade again: the player's
  // actor nears half opacity over the lock.
  EXPECT_LT(player->alpha, 0.7) << "dimming";
  game.keyDown(SDLK_RIGHT);
  const double frozen = heldRight(game, player, 200 - (game.stepsRun() - lockedAt) - 2);
  EXPECT_LT(std::abs(frozen), 1) << "held right, it stays put while locked";
  EXPECT_EQ(game.attribute("Move Check"), Dynamic(false));
  EXPECT_NEAR(player->alpha, 0.5, 0.02) << "half opacity";

  game.steps(3);
  EXPECT_FALSE(protein->isAlive()) << "gone 2 s after the lock";
  EXPECT_EQ(game.attribute("Move Check"), Dynamic(true));
  EXPECT_GT(heldRight(game, player, 20), 30) << "the arrows steer it again";
  game.keyUp(SDLK_RIGHT);
  game.steps(100);
  EXPECT_NEAR(player->alpha, 1, 0.01) << "back to full opacity";
}

}  // namespace
