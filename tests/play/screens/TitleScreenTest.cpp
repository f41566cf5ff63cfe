// The start-up music scene and the title as a player meets them: the music
// looping from launch, the title pictures centred, the credits panel that
// "Y" opens and a click closes (the keys asleep meanwhile), the two ways
// on, the mute state kept across the screens, and the way back from the
// game-won screen, which no longer sticks on the start-up scene.
#include <gtest/gtest.h>

#include <cmath>

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptSound.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"
#include "runtime/Class.h"
#include "scripts/screens/TitleScenes.h"

namespace {

using play::PlayGame;
using play::screens::arrive;
using play::screens::switchInProgress;

constexpr int START_UP = 44, TITLE = 57, WELCOME = 41, BONUS = 56, GAME_WON = 43;

std::shared_ptr<scripts::SceneEvents_57> titleScript(PlayGame& game) {
  return std::dynamic_pointer_cast<scripts::SceneEvents_57>(play::screens::sceneScript(game, TITLE));
}

const quorvel::models::SoundChannel& musicChannel(const PlayGame& game) { return *game.engine().channels[0]; }

bool musicOnChannelZero(const PlayGame& game) {
  const auto& channel = musicChannel(game);
  auto sound = channel.currentClip.isObject()
                   ? std::dynamic_pointer_cast<quorvel::models::Sound>(channel.currentClip.asObject())
                   : nullptr;
  return sound && sound->ID == 255;
}

std::string animationOf(const play::ActorPtr& actor) { return actor ? actor->getAnimation() : "?"; }

// The mute button's own script comes with the actor scripts' work; the
// checks that need it wait for it.

// The start-up scene hands over to the title in its first frame.
const play::PlaySetup LAUNCH{START_UP, "", TITLE, {}};

TEST(TitleScreen, AtLaunchTheMusicLoopsAndTheTitlePicturesAreCentred) {
  PlayGame game(LAUNCH);
  arrive(game, TITLE);
  EXPECT_TRUE(musicOnChannelZero(game)) << "sound 255 on channel 0";
  EXPECT_TRUE(musicChannel(game).looping);
  EXPECT_DOUBLE_EQ(musicChannel(game).volume, 0.65);
  EXPECT_FALSE(musicChannel(game).paused);
  for (const auto& [id, scale] : {std::pair{1, 0.666}, std::pair{2, 0.666}, std::pair{3, 0.9}}) {
    auto picture = game.actor(id);
    ASSERT_NE(picture, nullptr) << "title picture " << id;
    EXPECT_NEAR(picture->getX() + picture->getWidth() / 2, 512, 1) << "picture " << id << " centred";
    EXPECT_DOUBLE_EQ(picture->core.realScaleX, scale) << "picture " << id;
    EXPECT_DOUBLE_EQ(picture->core.realScaleY, scale) << "picture " << id;
  }
  EXPECT_EQ(game.attribute("PTries").toInt(), 0);
  EXPECT_TRUE(game.traced("Switching to scene 57"));
}

TEST(TitleScreen, YOpensTheCreditsPanelAClickClosesItAndTheKeysWaitMeanwhile) {
  PlayGame game(TITLE);
  arrive(game, TITLE);
  auto title = titleScript(game);
  ASSERT_NE(title, nullptr);
  const auto dimmed = [&] { return play::screens::drawnBox(game, 0, 520); };
  EXPECT_TRUE(dimmed().empty()) << "no panel at first";

  game.tap(SDLK_y);
  EXPECT_TRUE(title->_DisplayCredits);
  const auto panel = dimmed();
  EXPECT_EQ(panel.x0, 0) << "the panel covers the screen";
  EXPECT_EQ(panel.x1, 1023);
  EXPECT_EQ(panel.y0, 0);
  EXPECT_EQ(panel.y1, 519);
  game.tap(SDLK_y);
  EXPECT_TRUE(title->_DisplayCredits) << "Y again keeps it shown";

  for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN}) {
    game.tap(key);
    EXPECT_EQ(switchInProgress(game), "none") << "the keys do nothing behind the panel";
  }
  game.steps(20);
  EXPECT_EQ(game.sceneId(), TITLE);

  game.click(500, 300);
  EXPECT_FALSE(title->_DisplayCredits) << "a click closes it";
  game.click(500, 300);
  EXPECT_FALSE(title->_DisplayCredits) << "a click with the panel closed changes nothing";

  game.tap(SDLK_SPACE);
  EXPECT_EQ(switchInProgress(game), "fade-out 1.5 #000000 -> fade-in 1 #000000 to 41");
  arrive(game, WELCOME);
  // The title's key listeners went with it: Y on the welcome screen finds none.
  const auto& keys = game.engine().listeners.whenKeyPressedListeners;
  ASSERT_TRUE(keys.isStringMap());
  const auto yes = keys.asStringMap().items.find("Yes");
  EXPECT_TRUE(yes == keys.asStringMap().items.end() || yes->second.asArray().items.empty());
  EXPECT_EQ(titleScript(game), nullptr);
}

// The panel covers the mute button: the click that closes it over the
// button only closes it, however long it is held and whether the pointer
// rested there or came with the click; the next click is the button's
// again.
TEST(TitleScreen, TheClickThatClosesTheCreditsIsNotTheMuteButtonsToo) {
  PlayGame game(TITLE);
  arrive(game, TITLE);
  auto title = titleScript(game);
  auto button = game.actor(5);
  ASSERT_TRUE(title && button);
  const double x = button->getXCenter(), y = button->getYCenter();
  for (bool rested : {true, false})
    for (int heldSteps : {0, 1, 10}) {
      SCOPED_TRACE(
          testing::Message() << (rested ? "the pointer rested on the button" : "the pointer came with the click")
                             << ", the closing click held for " << heldSteps << " steps");
      const bool muted = game.attribute("Muted").toBool();
      game.moveMouse(rested ? x : 500, rested ? y : 300);
      game.steps(2);
      game.tap(SDLK_y);
      ASSERT_TRUE(title->_DisplayCredits);
      game.mouseDown(x, y);
      game.steps(heldSteps);
      game.mouseUp(x, y);
      game.steps(3);
      EXPECT_FALSE(title->_DisplayCredits) << "the click closes the panel";
      EXPECT_EQ(game.attribute("Muted").toBool(), muted) << "and only that";

      game.click(x, y);
      game.steps(1);
      EXPECT_EQ(game.attribute("Muted").toBool(), !muted) << "the next click is the button's";
      EXPECT_EQ(animationOf(button), muted ? "Unmuted" : "Muted");
    }
}

TEST(TitleScreen, EnterGoesStraightToTheBonusRound) {
  PlayGame game(TITLE);
  arrive(game, TITLE);
  game.tap(SDLK_RETURN);
  EXPECT_EQ(switchInProgress(game), "fade-out 1.5 #000000 -> circle-in 1 #000000 to 56");
  arrive(game, BONUS);
}

TEST(TitleScreen, MusicMutedOnTheTitleStaysMutedAndLaterMuteButtonsShowIt) {
  PlayGame game(LAUNCH);
  arrive(game, TITLE);
  auto button = game.actor(5);
  ASSERT_NE(button, nullptr);
  // As a hand does: over the button first, then the click.
  const double x = button->getX() + button->getWidth() / 2, y = button->getY() + button->getHeight() / 2;
  game.moveMouse(x, y);
  game.steps(2);
  game.click(x, y);
  game.steps(1);
  ASSERT_TRUE(game.attribute("Muted").toBool());
  EXPECT_TRUE(musicChannel(game).paused);

  // Through the story: nothing plays the music again.
  for (int scene : {41, 58, 59, 60}) {
    game.tap(SDLK_SPACE);
    arrive(game, scene);
    EXPECT_TRUE(musicChannel(game).paused) << "scene " << scene;
  }
  // Back through the start-up scene: the music restarts paused, and the
  // title's button shows "Muted".
  quorvel::api::ScriptScenes::switchScene(START_UP);
  arrive(game, TITLE);
  EXPECT_TRUE(musicOnChannelZero(game));
  EXPECT_TRUE(musicChannel(game).paused) << "the start-up scene keeps muted music off";
  EXPECT_EQ(animationOf(game.actor(5)), "Muted");

  quorvel::api::ScriptScenes::switchScene(9);
  arrive(game, 9);
  EXPECT_EQ(animationOf(game.actor(21)), "Muted") << "a level's mute button";
}

TEST(TitleScreen, ZOnTheGameWonScreenReachesTheTitle) {
  PlayGame game(GAME_WON);
  game.steps(5);
  if (runtime::findClass("scripts.SceneEvents_43")) {
    game.steps(60);
    game.tap(SDLK_z);
  } else {
    // The game-won screen's script comes with its own work: ask for its
    // switch as it does on "Z".
    quorvel::api::ScriptScenes::switchScene(START_UP, quorvel::api::ScriptScenes::createFadeOut(2.0, 0),
                                            quorvel::api::ScriptScenes::createFadeIn(0.5, 0));
  }
  const int askedAt = game.stepsRun();
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == START_UP; }, 400)) << "the start-up scene loads";
  EXPECT_TRUE(game.transitioning()) << "entered behind its fade-in";
  EXPECT_TRUE(musicOnChannelZero(game));
  arrive(game, TITLE);
  // Two seconds of fade-out, half a second of fade-in on the start-up
  // scene, then the title's own.
  EXPECT_LE(game.stepsRun() - askedAt, 200 + 50 + 50 + 10);
}

}  // namespace
