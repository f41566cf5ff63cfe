// Every screen that waits for a key says which: its key prompt is drawn
// at the bottom, as the title's hint bar is, and the screen goes on with the
// keys the prompt names and with nothing else (a click or another key).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "kit/display/BitmapData.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;
using play::screens::arrive;
using play::screens::switchInProgress;

constexpr int PROMPT = 27;
// The prompts' pictures: "Press SPACE to continue"; "SPACE: continue
// ENTER: skip to the first level"; "SPACE: on to Phase 5  Z: back to the title".
constexpr int CONTINUE = 1186, WELCOME = 1256, GAME_WON = 1257;

struct Way {
  SDL_Keycode key;
  std::string to;  // the end of the switch it starts: "to 58"
};

struct Screen {
  std::string what;
  int scene;
  std::vector<std::pair<const char*, int>> attributes;  // set before the screen loads
  int promptSprite;
  std::vector<Way> ways;
};

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"the welcome screen", 41, {}, WELCOME, {{SDLK_SPACE, "to 58"}, {SDLK_RETURN, "to 0"}}},
      {"the story screen", 58, {}, CONTINUE, {{SDLK_SPACE, "to 59"}}},
      {"\"Ready?\"", 59, {}, CONTINUE, {{SDLK_SPACE, "to 60"}}},
      {"the first loss", 1, {{"Phase", 2}, {"PTries", 0}}, CONTINUE, {{SDLK_SPACE, "to 9"}}},
      {"the second loss", 1, {{"Phase", 3}, {"PTries", 1}}, CONTINUE, {{SDLK_SPACE, "to 14"}}},
      {"the game over", 1, {{"Phase", 4}, {"PTries", 2}}, CONTINUE, {{SDLK_SPACE, "to 57"}}},
      {"the bonus summary", 1, {{"Phase", 5}, {"PTries", 0}}, CONTINUE, {{SDLK_SPACE, "to 57"}}},
      {"\"Thanks for playing!\"", 43, {}, GAME_WON, {{SDLK_SPACE, "to 64"}, {SDLK_z, "to 44"}}},
  };
  return all;
}

void reach(PlayGame& game, const Screen& screen) {
  for (const auto& [name, value] : screen.attributes) game.engine().setGameAttribute(name, runtime::Dynamic(value));
  play::screens::switchFromTest(screen.scene);
  arrive(game, screen.scene);
  game.steps(2);
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// One game for each screen, and for each of its ways on, as a player
// arrives there.
class KeyPrompt : public testing::TestWithParam<size_t> {};
class WayOn : public testing::TestWithParam<std::pair<size_t, size_t>> {};

std::string nameOf(size_t screen) {
  return "Scene" + std::to_string(screens()[screen].scene) + "_" + std::to_string(screen);
}

TEST_P(KeyPrompt, IsDrawnAtTheBottomCentreOfTheWaitingScreen) {
  const Screen& screen = screens()[GetParam()];
  PlayGame game(57);
  arrive(game, 57);
  reach(game, screen);
  auto prompt = game.actor(PROMPT);
  ASSERT_NE(prompt, nullptr) << screen.what;
  ASSERT_NE(prompt->getType(), nullptr) << screen.what;
  EXPECT_EQ(prompt->getType()->spriteID, screen.promptSprite) << screen.what << ": the prompt for its keys";
  EXPECT_NEAR(prompt->getX() + prompt->getWidth() / 2, 512, 1) << screen.what << ": centred";
  EXPECT_GE(prompt->getY(), 400) << screen.what << ": at the bottom";
  EXPECT_LE(prompt->getY() + prompt->getHeight(), 520) << screen.what << ": on the screen";

  // Drawn: the frame differs where it stands from one drawn without it.
  const auto shown = game.frameImage();
  prompt->disableActorDrawing();
  game.steps(1);
  const auto hidden = game.frameImage();
  prompt->enableActorDrawing();
  const int left = static_cast<int>(prompt->getX()), top = static_cast<int>(prompt->getY());
  const auto drawn = play::levels::differingBox(*shown, *hidden, left, top, left + static_cast<int>(prompt->getWidth()),
                                                top + static_cast<int>(prompt->getHeight()));
  ASSERT_FALSE(drawn.empty()) << screen.what << ": the prompt is drawn";
  EXPECT_GT(drawn.x1 - drawn.x0, prompt->getWidth() * 0.8) << screen.what << ": all of it";
}

TEST_P(WayOn, IsOnlyTheKeyThePromptNames) {
  const std::vector<SDL_Keycode> others = {SDLK_RETURN, SDLK_z, SDLK_y, SDLK_a};
  const Screen& screen = screens()[GetParam().first];
  const Way& way = screen.ways[GetParam().second];
  PlayGame game(57);
  arrive(game, 57);
  reach(game, screen);
  auto prompt = game.actor(PROMPT);
  ASSERT_NE(prompt, nullptr) << screen.what;
  // A click on the prompt and one in the middle of the screen do nothing.
  for (const auto& [x, y] :
       {std::pair{prompt->getX() + prompt->getWidth() / 2, prompt->getY() + prompt->getHeight() / 2},
        std::pair{512.0, 260.0}}) {
    game.moveMouse(x, y);
    game.steps(2);
    game.click(x, y);
    game.steps(2);
    EXPECT_EQ(switchInProgress(game), "none") << screen.what << ": a click at " << x << ", " << y;
  }
  for (SDL_Keycode other : others) {
    bool itsOwn = false;
    for (const Way& w : screen.ways) itsOwn = itsOwn || w.key == other;
    if (itsOwn) continue;
    game.tap(other);
    EXPECT_EQ(switchInProgress(game), "none") << screen.what << ": key " << SDL_GetKeyName(other);
  }
  EXPECT_EQ(game.sceneId(), screen.scene) << screen.what;
  game.tap(way.key);
  const std::string started = switchInProgress(game);
  EXPECT_TRUE(endsWith(started, way.to)) << screen.what << ": " << SDL_GetKeyName(way.key) << " starts " << started;
}

std::vector<std::pair<size_t, size_t>> everyWayOn() {
  std::vector<std::pair<size_t, size_t>> ways;
  for (size_t s = 0; s < screens().size(); ++s)
    for (size_t w = 0; w < screens()[s].ways.size(); ++w) ways.emplace_back(s, w);
  return ways;
}

INSTANTIATE_TEST_SUITE_P(WaitingScreens, KeyPrompt, testing::Range<size_t>(0, screens().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return nameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(WaitingScreens, WayOn, testing::ValuesIn(everyWayOn()),
                         [](const testing::TestParamInfo<std::pair<size_t, size_t>>& info) {
                           std::string name = nameOf(info.param.first) + "_";
                           for (char c :
                                std::string(SDL_GetKeyName(screens()[info.param.first].ways[info.param.second].key)))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
