// Each level of phases 1 and 2 played from its start: the hit it sends,
// the lives it starts with (its own or those the game carries), the goal
// that wins it, the first spawn tick of its genomes and where the win
// leads.
#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/engine/Engine.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using play::levels::levelScript;

struct LevelRow {
  int scene;
  const char* startLabel;
  int lives;  // the level's own, or the game data's 5 it keeps
  int goal;
  const char* goalText;
  int spawnSteps;
  int genomeType;
  int next;
  const char* enter;
};

void PrintTo(const LevelRow& row, std::ostream* os) { *os << "scene " << row.scene; }

class LevelTable : public testing::TestWithParam<LevelRow> {};

TEST_P(LevelTable, StartsWinsAndLeadsOnAsItsRowSays) {
  const LevelRow& row = GetParam();
  PlayGame game(row.scene);
  auto script = levelScript(game, row.scene);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(game.attribute("Lives").toFloat(), row.lives);
  EXPECT_EQ(script->level().goalText, row.goalText);

  // The first tick lets the level's genome in after one interval.
  ASSERT_TRUE(game.stepUntil([&] { return !game.actorsOfType(row.genomeType).empty(); }, row.spawnSteps + 5));
  EXPECT_NEAR(game.stepsRun(), row.spawnSteps, 1);

  script->_ViralGenomeCount = row.goal - 1;
  game.steps(1);
  EXPECT_FALSE(script->_Win) << "one short of the goal";
  ASSERT_GE(play::levels::catchGenome(game, row.genomeType), 0);
  game.steps(1);
  EXPECT_TRUE(script->_Win) << "the goal reached";
  ASSERT_TRUE(game.stepUntil([&] { return game.transitioning(); }, 210));
  EXPECT_EQ(game.engine().scenes.sceneToEnter, row.next);
  EXPECT_EQ(play::levels::describeTransition(game.engine().scenes.leave), "fade-out 1 #000000");
  EXPECT_EQ(play::levels::describeTransition(game.engine().scenes.enter), row.enter);
  EXPECT_EQ(game.hitCount("level%20start", row.startLabel, 2), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PhasesOneAndTwo, LevelTable, testing::Values(
    LevelRow{0,  "Level%20101%20start", 5, 4, "/ 4", 160, 33, 65, "fade-in 0.5 #000000"},
    LevelRow{7,  "Level%20102%20start", 5, 5, "/ 5", 150, 35, 8,  "circle-in 0.5 #000000"},
    LevelRow{8,  "Level%20103%20start", 5, 5, "/ 5", 140, 37, 45, "circle-in 0.5 #000000"},
    LevelRow{45, "Level%20104%20start", 5, 6, "/ 6", 130, 17, 61, "fade-in 1 #000000"},
    LevelRow{9,  "Level%20201%20start", 6, 6, "/ 6", 220, 33, 66, "fade-in 0.5 #000000"},
    LevelRow{10, "Level%20202%20start", 5, 7, "/ 7", 200, 35, 11, "circle-in 0.5 #000000"},
    LevelRow{11, "Level%20203%20start", 5, 8, "/ 8", 180, 37, 51, "circle-in 0.5 #000000"},
    LevelRow{51, "Level%20204%20start", 5, 9, "/ 9", 160, 17, 62, "fade-in 1 #000000"}));
// clang-format on

}  // namespace
