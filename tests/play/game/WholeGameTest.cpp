// The whole game as one player meets it, from start-up to the name-entry
// screen, played through the keys and the pointer alone: the scenes in the
// order the story tells them, every analytics hit in the order sent, no
// life lost in a level where every genome is caught, nothing traced that
// normal play does not trace, and, with the random sources seeded, the same
// places of every actor at the end of each level as in every run before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "play/game/Journey.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;
using play::PlaySetup;
using play::PlayStyle;
using play::game::Journey;

constexpr int START_UP = 44, TITLE = 57, RESULT = 1, NAME_ENTRY = 69;
constexpr uint64_t SEED = 46;
// Bounds in steps of 10 ms, far above what the play takes (the whole game
// is about seven minutes of game time).
constexpr int WHOLE_GAME_STEPS = 20 * 60 * 100, SCREEN_STEPS = 2000;

// The road through the game: start-up, title, welcome, story and
// instructions, then each act's card, its levels and the dialogue after
// its first level, the win-count scene and the game-won screen, the act 5
// card, the bonus round, its summary and back to the title.
// clang-format off
const std::vector<int> ROAD = {
    START_UP, TITLE, 41, 58, 59,  // the story
    60, 0, 65, 7, 8, 45,          // act 1
    61, 9, 66, 10, 11, 51,        // act 2
    62, 14, 67, 13, 15, 50,       // act 3
    63, 52, 68, 53, 54, 55,       // act 4
    42, 43,                       // the win
    64, 56, RESULT, TITLE,        // act 5
};
// clang-format on

std::vector<std::string> levelHits() {
  std::vector<std::string> hits;
  for (int phase = 1; phase <= 4; ++phase)
    for (int level = 1; level <= 4; ++level) {
      const std::string code = std::to_string(phase) + "0" + std::to_string(level);
      hits.push_back("level%20start/Level%20" + code + "%20start");
      hits.push_back("level%20complete/Level%20" + code + "%20success");
    }
  return hits;
}

// The places of the actors as each level ends, with the random sources
// seeded by SEED and the player's play; a change that moves one of them
// changed how the game plays.
const std::map<int, uint64_t> GOLDEN_PLACES = {
    {0, 0x96EA453DB2864B5Dull},  {7, 0x9351A902ACA1C348ull},  {8, 0x8E3AC12679FF984Eull},  {9, 0x6F10328FA29462DEull},
    {10, 0x848925827191A562ull}, {11, 0xCA2239400628E46Bull}, {13, 0x576DA699898D695Bull}, {14, 0x8B4691A9422912FBull},
    {15, 0x81995A24ADB7F0EEull}, {45, 0xEC2D9F372BC8EB8Cull}, {50, 0x4576C3403E9E4F68ull}, {51, 0x038780575AF549D1ull},
    {52, 0xDE8C41DFDCC4CE87ull}, {53, 0xFCC9C2F6FCF99DF2ull}, {54, 0xEB0090414745B5D5ull}, {55, 0x647642092526D605ull},
    {56, 0x3FCA7FC4CE063B0Dull},
};

PlaySetup seededStart() {
  PlaySetup setup;
  setup.firstScene = START_UP;
  // The start-up scene hands over to the title as it loads.
  setup.arriveAt = TITLE;
  setup.randomSeed = SEED;
  return setup;
}

// As the table above is written, to paste there when a change of the game
// moves the places on purpose.
std::string asTable(const std::map<int, uint64_t>& places) {
  std::string text;
  char line[64];
  for (const auto& [scene, hash] : places) {
    std::snprintf(line, sizeof line, "    {%d, 0x%016llXull},\n", scene, static_cast<unsigned long long>(hash));
    text += line;
  }
  return text;
}

std::string listed(const std::vector<int>& scenes) {
  std::string text;
  for (int s : scenes) text += (text.empty() ? "" : " ") + std::to_string(s);
  return text;
}

TEST(WholeGame, PlayedFromStartUpThroughEveryLevelAndTheBonusRoundToTheNameEntryScreen) {
  PlayGame game(seededStart());
  ASSERT_TRUE(game.traced("Switching to scene 57")) << "the start-up scene asked for the title";
  Journey journey(game, PlayStyle{});
  ASSERT_TRUE(journey.playUntil([&] { return game.sceneId() == RESULT && game.attribute("Phase").toFloat() == 5; },
                                WHOLE_GAME_STEPS))
      << "scenes so far: " << listed(journey.scenes());
  EXPECT_EQ(game.attribute("Bonus Score").toFloat(),
            game.attribute("Bonus Round Counter").toFloat() + game.attribute("Bonus Viral Counter").toFloat());
  EXPECT_GT(game.attribute("Bonus Viral Counter").toFloat(), 0) << "the player caught genomes in the bonus round";
  ASSERT_TRUE(journey.playUntilScene(TITLE, SCREEN_STEPS)) << "the summary leads to the title";

  std::vector<int> scenes = journey.scenes();
  scenes.insert(scenes.begin(), START_UP);
  EXPECT_EQ(listed(scenes), listed(ROAD));

  auto expectedHits = levelHits();
  expectedHits.insert(expectedHits.end(),
                      {"game%20won/Game%20won", "level%20start/Level%205%20start", "level%20complete/Level%205%20end"});
  EXPECT_EQ(journey.hits(), expectedHits);

  std::map<int, uint64_t> places;
  for (const auto& level : journey.levels()) {
    places[level.scene] = level.placesAtEnd;
    if (level.scene == 56) continue;  // endless: played a while, then let go until the lives ran out
    EXPECT_TRUE(level.played) << "level " << level.scene;
    EXPECT_EQ(level.fewestLives, level.livesAtStart) << "a life lost in level " << level.scene;
  }
  EXPECT_EQ(places, GOLDEN_PLACES) << "the seeded play no longer ends each level with the same places:\n"
                                   << asTable(places);
  EXPECT_EQ(journey.errorsTraced(), std::vector<std::string>{});

  // No scene leads to the name-entry screen (the game's data give it no
  // way in), so the walk asks for it as a menu would.
  play::screens::switchFromTest(NAME_ENTRY);
  ASSERT_TRUE(journey.playUntil([&] { return game.attribute("Player Name").toString() == "helix"; }, SCREEN_STEPS))
      << "the player typed its name and pressed Enter";
  EXPECT_EQ(game.sceneId(), NAME_ENTRY) << "typing stays on the screen";
}

}  // namespace
