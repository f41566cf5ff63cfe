// The levels of phase 4 as a player meets them: a win leaves in its own
// step (the banner is seen only while the scene fades), "Phase 4-2" lets
// genomes in however many actors are on stage while the others stop at 16,
// and winning the last level ends the main game on the win-count scene and
// the game-won screen.
#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/engine/Engine.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "runtime/Dynamic.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using play::levels::catchGenome;
using play::levels::describeTransition;
using play::levels::levelScript;

constexpr int GENOME = 79;
constexpr int WIN_BANNER = 201;
constexpr int WIN_COUNT_SCENE = 42, GAME_WON_SCENE = 43, WIN_COUNT_BANNER = 204;

// Brings the level one catch short of its goal and makes the winning catch;
// returns once the step that set the win has run.
void winByOneCatch(PlayGame& game, int scene) {
  auto script = levelScript(game, scene);
  ASSERT_NE(script, nullptr);
  game.steps(2);
  script->_ViralGenomeCount = script->level().goal - 1;
  game.steps(1);
  ASSERT_FALSE(script->_Win);
  ASSERT_GE(catchGenome(game, GENOME), 0);
  ASSERT_TRUE(game.stepUntil([&] { return script->_Win; }, 3));
}

TEST(PhaseFour, AWinSwitchesInTheSameStepWithTheBannerShownOnce) {
  PlayGame game(52);
  winByOneCatch(game, 52);
  EXPECT_TRUE(game.transitioning()) << "the fade-out starts in the step of the win";
  EXPECT_EQ(game.engine().scenes.sceneToEnter, 68);
  EXPECT_EQ(describeTransition(game.engine().scenes.leave), "fade-out 1 #000000");
  EXPECT_EQ(describeTransition(game.engine().scenes.enter), "fade-in 0.5 #000000");
  EXPECT_EQ(game.actorsOfType(WIN_BANNER).size(), 1u) << "the banner comes in the same step";
  game.steps(50);
  EXPECT_EQ(game.actorsOfType(WIN_BANNER).size(), 1u);
  EXPECT_EQ(game.hitCount("level%20complete", "Level%20401%20success", 2), 1);
}

struct CapRow {
  int scene;
  bool spawnsPastTheCap;
};

void PrintTo(const CapRow& row, std::ostream* os) { *os << "scene " << row.scene; }

class PhaseFourCap : public testing::TestWithParam<CapRow> {};

// "Actors on Stage" well past 16 from the start: only "Phase 4-2" still
// lets its phage and genome in at the first tick.
TEST_P(PhaseFourCap, TheFirstTickAtTwentyActorsOnStage) {
  const CapRow& row = GetParam();
  PlayGame game(row.scene);
  game.steps(2);
  game.engine().setGameAttribute("Actors on Stage", runtime::Dynamic(20));
  game.steps(170);
  EXPECT_EQ(game.actorsOfType(GENOME).size(), row.spawnsPastTheCap ? 1u : 0u);
  EXPECT_EQ(game.actorsOfType(scripts::levels::LevelScene::CORNER_MARKER_TYPE).size(), row.spawnsPastTheCap ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, PhaseFourCap,
                         testing::Values(CapRow{52, false}, CapRow{53, true}, CapRow{54, false}, CapRow{55, false}));

// The corners a level has traced so far, one per spawn tick that let its
// actors in.
int tracedCorners(const PlayGame& game) {
  int count = 0;
  for (const auto& line : game.traceLines())
    for (const auto& corner : scripts::levels::SPAWN_CORNERS)
      if (line.find(corner.name) != std::string::npos) ++count;
  return count;
}

// "Phase 4-2" keeps spawning, tick after tick, with 16 and more on stage.
TEST(PhaseFour, PhaseFourTwoKeepsSpawningPastSixteenActors) {
  PlayGame game(53);
  game.steps(2);
  game.engine().setGameAttribute("Actors on Stage", runtime::Dynamic(16));
  game.seconds(1.6 * 4 + 0.1);
  EXPECT_EQ(tracedCorners(game), 4) << "a tick every 1.6 s";
}

TEST(PhaseFour, WinningTheLastLevelEndsTheGameOnTheWinCountSceneAndTheGameWonScreen) {
  PlayGame game(55);
  winByOneCatch(game, 55);
  EXPECT_EQ(game.engine().scenes.sceneToEnter, WIN_COUNT_SCENE);
  EXPECT_EQ(describeTransition(game.engine().scenes.leave), "fade-out 1 #000000");
  EXPECT_EQ(describeTransition(game.engine().scenes.enter), "circle-in 0.5 #000000");
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == WIN_COUNT_SCENE; }, 200));
  game.steps(2);
  EXPECT_EQ(game.actorsOfType(WIN_COUNT_BANNER).size(), 1u) << "the victory banner";
  ASSERT_TRUE(game.stepUntilScene(GAME_WON_SCENE, 700));
  game.steps(5);
  // The level's start and success hits, then the game's end.
  EXPECT_EQ(game.hitCount("game%20won", "Game%20won", 3), 1);
  game.steps(100);
  EXPECT_EQ(game.hitCount("game%20won", "Game%20won", 3), 1) << "once";
}

}  // namespace
