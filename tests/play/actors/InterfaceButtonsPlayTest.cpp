// The buttons every level holds, played in the real game: a click on the
// mute button pauses the music's channel and shows "Muted", the next one
// resumes it and shows "Unmuted"; releasing "F" switches full screen and
// the key's picture, each release once.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptSound.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/SoundChannel.h"
#include "play/support/PlayGame.h"
#include "runtime/Class.h"
#include "runtime/Dynamic.h"

namespace {

using play::PlayGame;
using runtime::Dynamic;

constexpr int LEVEL = 9;
constexpr int MUTE_BUTTON = 21, FULL_SCREEN_KEY = 22;

TEST(InterfaceButtonsPlay, TheMuteButtonPausesAndResumesTheMusicAndShowsWhichItDid) {
  PlayGame game(LEVEL);  // registers the game's classes
  if (!runtime::findClass("scripts.ActorEvents_237")) GTEST_SKIP() << "waits for the mute button's script";
  auto button = game.actor(MUTE_BUTTON);
  ASSERT_NE(button, nullptr);
  quorvel::api::ScriptSound::loopSoundOnChannel(quorvel::api::ScriptSound::getSound(255), 0);
  auto music = game.engine().channels[0];
  ASSERT_FALSE(music->isFree());
  game.steps(2);
  const double x = button->getXCenter(), y = button->getYCenter();
  game.click(x, y);
  game.steps(1);
  EXPECT_EQ(game.attribute("Muted"), Dynamic(true));
  EXPECT_EQ(button->getAnimation(), "Muted");
  EXPECT_TRUE(music->paused) << "the music's channel";
  game.click(x, y);
  game.steps(1);
  EXPECT_EQ(game.attribute("Muted"), Dynamic(false));
  EXPECT_EQ(button->getAnimation(), "Unmuted");
  EXPECT_FALSE(music->paused);
}

TEST(InterfaceButtonsPlay, ReleasingFTogglesFullScreenAndTheKeysPicture) {
  PlayGame game(LEVEL);  // registers the game's classes
  if (!runtime::findClass("scripts.ActorEvents_235")) GTEST_SKIP() << "waits for the full-screen key's script";
  auto key = game.actor(FULL_SCREEN_KEY);
  ASSERT_NE(key, nullptr);
  game.steps(2);
  const bool windowed = !game.engine().view.isInFullScreen();
  game.keyDown(SDLK_f);
  game.steps(20);
  EXPECT_EQ(game.engine().view.isInFullScreen(), !windowed) << "held, nothing yet";
  game.keyUp(SDLK_f);
  game.steps(1);
  EXPECT_EQ(game.engine().view.isInFullScreen(), windowed);
  EXPECT_EQ(key->getAnimation(), windowed ? "Exit" : "Enter");
  game.tap(SDLK_f);
  EXPECT_EQ(game.engine().view.isInFullScreen(), !windowed);
  EXPECT_EQ(key->getAnimation(), windowed ? "Enter" : "Exit");
}

}  // namespace
