// A run that loses in phase 1 three times, each time one level further on,
// played through the keys and the pointer alone: the player lets the first
// level go, then wins it and lets the second go, then wins both and lets
// the third go. Each loss shows the result screen with its own hit, the
// first two lead back to the phase's first level, the third to the title
// with the tries counted afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/game/Journey.h"
#include "play/support/GameView.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;
using play::PlaySetup;
using play::PlayStyle;
using play::game::Journey;

constexpr int ACT_ONE = 60, TITLE = 57, RESULT = 1;
constexpr int LOSING_STEPS = 15 * 60 * 100;

// The levels of phase 1 in the order played.
const std::vector<int> PHASE_ONE = {0, 7, 8, 45};

std::string listed(const std::vector<int>& scenes) {
  std::string text;
  for (int s : scenes) text += (text.empty() ? "" : " ") + std::to_string(s);
  return text;
}

TEST(LosingRun, ThreeLossesInPhaseOneShowTheirLosingScreensAndEndAtTheTitle) {
  PlaySetup setup;
  setup.firstScene = ACT_ONE;
  setup.randomSeed = 1;
  PlayGame game(setup);
  PlayStyle style;
  // After n losses ("PTries" counts them) the player wins the first n
  // levels and lets the next one go.
  style.plays = [](int scene) {
    const double losses = play::view::attribute("PTries").toFloat();
    for (size_t i = 0; i < PHASE_ONE.size(); ++i)
      if (PHASE_ONE[i] == scene) return static_cast<double>(i) < losses;
    return true;
  };
  Journey journey(game, style);
  int losses = 0;
  ASSERT_TRUE(journey.playUntil(
      [&] {
        if (game.sceneId() == RESULT && !game.transitioning() && journey.scenes().back() == RESULT &&
            static_cast<int>(game.attribute("PTries").toFloat()) > losses)
          ++losses;
        return losses == 3 && game.sceneId() == TITLE && !game.transitioning();
      },
      LOSING_STEPS))
      << "scenes so far: " << listed(journey.scenes());

  EXPECT_EQ(listed(journey.scenes()), "60 0 1 0 65 7 1 0 65 7 8 1 57");
  EXPECT_EQ(journey.hits(), (std::vector<std::string>{
                                "level%20start/Level%20101%20start",
                                "losing%20screen/Losing%20screen%201",
                                "level%20start/Level%20101%20start",
                                "level%20complete/Level%20101%20success",
                                "level%20start/Level%20102%20start",
                                "losing%20screen/Losing%20screen%202",
                                "level%20start/Level%20101%20start",
                                "level%20complete/Level%20101%20success",
                                "level%20start/Level%20102%20start",
                                "level%20complete/Level%20102%20success",
                                "level%20start/Level%20103%20start",
                                "losing%20screen/Game%20over",
                            }));
  EXPECT_EQ(game.attribute("PTries").toFloat(), 0) << "the tries start afresh at the title";
  for (const auto& level : journey.levels()) {
    if (level.played)
      EXPECT_EQ(level.fewestLives, level.livesAtStart) << "a life lost in a won level " << level.scene;
    else
      EXPECT_EQ(level.fewestLives, 0) << "level " << level.scene << " let go until the lives ran out";
  }
  EXPECT_EQ(journey.errorsTraced(), std::vector<std::string>{});
}

}  // namespace
