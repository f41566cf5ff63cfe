// Each level of phases 3 and 4 played from its start: the hit it sends, the
// lives it starts with (its own or those the game carries), the colours it
// listens to (the player's actor starting in the first, the marker under
// its selector), the goal that wins it and where the win leads, 2 s later
// in phase 3 and at once in phase 4.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cmath>
#include <string>
#include <vector>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using play::levels::describeTransition;
using play::levels::levelScript;

// A colour the level listens to, and the selector under which it puts the marker.
struct Choice {
  const char* colour;
  int selector;
};

struct ColourLevelRow {
  int scene;
  const char* startLabel;
  int lives;  // the level's own, or the game data's 5 it keeps
  int player, marker;
  std::vector<Choice> choices;  // in the order red, blue, orange, green
  int goal;
  int genomeType;
  int next;
  const char* enter;
  int stepsToSwitch;  // after the step of the win
};

void PrintTo(const ColourLevelRow& row, std::ostream* os) { *os << "scene " << row.scene; }

const Choice* choiceOf(const ColourLevelRow& row, const std::string& colour) {
  for (const auto& choice : row.choices)
    if (colour == choice.colour) return &choice;
  return nullptr;
}

class ColourLevelTable : public testing::TestWithParam<ColourLevelRow> {};

TEST_P(ColourLevelTable, StartsListensWinsAndLeadsOnAsItsRowSays) {
  const ColourLevelRow& row = GetParam();
  PlayGame game(row.scene);
  auto script = levelScript(game, row.scene);
  ASSERT_NE(script, nullptr);
  game.steps(2);
  EXPECT_EQ(game.attribute("Lives").toFloat(), row.lives);
  auto player = game.actor(row.player), marker = game.actor(row.marker);
  ASSERT_TRUE(player && marker);
  const auto markerIsUnder = [&](int selector) {
    return marker->getX() == std::round(game.actor(selector)->getX(false));
  };
  EXPECT_EQ(player->getAnimation(), row.choices.front().colour) << "starts in the first colour";
  EXPECT_TRUE(markerIsUnder(row.choices.front().selector));

  // From green down to red each key the level listens to changes the
  // colour; the others leave the last choice.
  const struct {
    SDL_Keycode key;
    const char* colour;
  } keys[] = {{SDLK_4, "Green"}, {SDLK_3, "Orange"}, {SDLK_2, "Blue"}, {SDLK_1, "Red"}};
  std::string current = player->getAnimation();
  int markedSelector = row.choices.front().selector;
  for (const auto& [key, colour] : keys) {
    game.tap(key);
    if (const Choice* choice = choiceOf(row, colour)) current = colour, markedSelector = choice->selector;
    EXPECT_EQ(player->getAnimation(), current) << "after the key of " << colour;
    EXPECT_TRUE(markerIsUnder(markedSelector)) << "after the key of " << colour;
  }

  script->_ViralGenomeCount = row.goal - 1;
  game.steps(1);
  EXPECT_FALSE(script->_Win) << "one short of the goal";
  ASSERT_GE(play::levels::catchGenome(game, row.genomeType), 0);
  ASSERT_TRUE(game.stepUntil([&] { return script->_Win; }, 3)) << "the goal reached";
  const int won = game.stepsRun();
  ASSERT_TRUE(game.stepUntil([&] { return game.transitioning(); }, 210));
  EXPECT_NEAR(game.stepsRun() - won, row.stepsToSwitch, 1);
  EXPECT_EQ(game.engine().scenes.sceneToEnter, row.next);
  EXPECT_EQ(describeTransition(game.engine().scenes.leave), "fade-out 1 #000000");
  EXPECT_EQ(describeTransition(game.engine().scenes.enter), row.enter);
  EXPECT_EQ(game.hitCount("level%20start", row.startLabel, 2), 1);
}

const std::vector<Choice> FOUR = {{"Red", 5}, {"Blue", 6}, {"Orange", 7}, {"Green", 8}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(PhasesThreeAndFour, ColourLevelTable, testing::Values(
    ColourLevelRow{14, "Level%20301%20start", 8,  3, 6, {{"Red", 4}, {"Blue", 5}},                  9,  142, 67, "fade-in 0.5 #000000",   200},
    ColourLevelRow{13, "Level%20302%20start", 5,  2, 6, {{"Orange", 4}, {"Green", 5}},              10, 144, 15, "circle-in 0.5 #000000", 200},
    ColourLevelRow{15, "Level%20303%20start", 5,  1, 3, {{"Red", 4}, {"Blue", 5}, {"Orange", 6}},   11, 146, 50, "circle-in 0.5 #000000", 200},
    ColourLevelRow{50, "Level%20304%20start", 5,  3, 4, FOUR,                                       12, 79,  63, "fade-in 1 #000000",     200},
    ColourLevelRow{52, "Level%20401%20start", 10, 3, 4, FOUR,                                       15, 79,  68, "fade-in 0.5 #000000",   0},
    ColourLevelRow{53, "Level%20402%20start", 5,  3, 4, FOUR,                                       17, 79,  54, "circle-in 0.5 #000000", 0},
    ColourLevelRow{54, "Level%20403%20start", 5,  3, 4, FOUR,                                       19, 79,  55, "circle-in 0.5 #000000", 0},
    ColourLevelRow{55, "Level%20404%20start", 5,  3, 4, FOUR,                                       21, 79,  42, "circle-in 0.5 #000000", 0}));
// clang-format on

}  // namespace
