// The interface actors of a level played in the real game: the mute button
// pauses and resumes the music's channel and clears "Win" as it is made, the
// full-screen button switches the window's mode on each release of "F".
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptSound.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/support/PlayGame.h"

namespace {

using quorvel::api::ScriptSound;
using runtime::Dynamic;

constexpr int LEVEL = 9;
// Actor types, as only() looks them up, not the ids of single actors.
constexpr int MUTE_BUTTON = 237, FULL_SCREEN_BUTTON = 235;
constexpr int MUSIC = 255;

// Gives null unless the scene holds exactly one actor of the type, so a missing button and a
// duplicate one both fail the caller's ASSERT_TRUE.
play::ActorPtr only(const play::PlayGame& game, int type) {
  const auto of = game.actorsOfType(type);
  return of.size() == 1 ? of[0] : nullptr;
}

// As a player does: the pointer comes over the button, then presses.
void clickOn(play::PlayGame& game, const play::ActorPtr& a) {
  game.moveMouse(a->getXCenter(), a->getYCenter());
  game.steps(2);
  game.click(a->getXCenter(), a->getYCenter());
}

TEST(InterfaceActorsPlay, TheButtonsSitHalfSizeAtTheBottomRightCorner) {
  play::PlayGame game(LEVEL);
  game.steps(2);
  for (int type : {MUTE_BUTTON, FULL_SCREEN_BUTTON}) {
    SCOPED_TRACE(type);
    auto button = only(game, type);
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(button->core.realScaleX, 0.5);
    // The button's width and a gap of 2 are taken off the scene's width of 1024: a button 30 wide
    // sits at x = 992.
    EXPECT_DOUBLE_EQ(button->getX(false), 1024 - (button->getWidth() + 2));
  }
  // The mute button sits two of its own heights above the bottom, the full-screen button 0.8 of
  // its height. With a height of 40 that gives y = 440 and y = 488.
  EXPECT_DOUBLE_EQ(only(game, MUTE_BUTTON)->getY(false), 520 - 2 * only(game, MUTE_BUTTON)->getHeight());
  EXPECT_DOUBLE_EQ(only(game, FULL_SCREEN_BUTTON)->getY(false),
                   520 - 0.8 * only(game, FULL_SCREEN_BUTTON)->getHeight());
}

TEST(InterfaceActorsPlay, TheMuteButtonPausesAndResumesTheMusicChannel) {
  play::PlayGame game(LEVEL);
  game.steps(2);
  EXPECT_EQ(game.attribute("Win"), Dynamic(false)) << "a mute button clears it as it is made";
  auto button = only(game, MUTE_BUTTON);
  ASSERT_TRUE(button);
  // Kept to no fixed name: a new button that is not muted need not show "Unmuted", which appears
  // only after the second click.
  const std::string made = button->getAnimation();
  EXPECT_NE(made, "Muted") << "not muted: it keeps the animation it was made with";

  ScriptSound::loopSoundOnChannel(ScriptSound::getSound(MUSIC), 0);
  // Lets the music play for a while, so that there is a position other than the start to resume
  // from.
  game.steps(30);
  auto& music = *game.engine().channels[0];
  ASSERT_FALSE(music.isFree());

  clickOn(game, button);
  EXPECT_EQ(game.attribute("Muted"), Dynamic(true));
  EXPECT_TRUE(music.paused);
  EXPECT_EQ(button->getAnimation(), "Muted");
  // Read while the channel is paused. The 30 steps that follow give a channel that had kept
  // running time to drift away from this value before the comparison below.
  const double stoppedAt = music.position;
  game.steps(30);

  clickOn(game, button);
  EXPECT_EQ(game.attribute("Muted"), Dynamic(false));
  EXPECT_FALSE(music.paused);
  EXPECT_FALSE(music.isFree()) << "resumed where it stopped, not restarted";
  EXPECT_NEAR(ScriptSound::getPositionForChannel(0), stoppedAt, 50);
  EXPECT_EQ(button->getAnimation(), "Unmuted");
  EXPECT_FALSE(game.engine().channels[1]->paused) << "only the music's channel is touched";
}

TEST(InterfaceActorsPlay, AFreeMusicChannelOnlyFlipsTheButton) {
  play::PlayGame game(LEVEL);
  game.steps(2);
  auto button = only(game, MUTE_BUTTON);
  ASSERT_TRUE(button);
  // Nothing was looped on the channel in this test, so the click finds no music to pause. The
  // attribute and the animation must change all the same, and the channel must stay free.
  ASSERT_TRUE(game.engine().channels[0]->isFree());
  clickOn(game, button);
  EXPECT_EQ(game.attribute("Muted"), Dynamic(true));
  EXPECT_EQ(button->getAnimation(), "Muted");
  EXPECT_TRUE(game.engine().channels[0]->isFree());
}

// A touchpad's tap delivers the press and the release before the next
// step; a mouse's click spreads them over two or more. Each flips the
// button once.
TEST(InterfaceActorsPlay, AClickFlipsTheMuteButtonOnceHoweverShortItIs) {
  play::PlayGame game(LEVEL);
  game.steps(2);
  auto button = only(game, MUTE_BUTTON);
  ASSERT_TRUE(button);
  const double x = button->getXCenter(), y = button->getYCenter();
  game.moveMouse(x, y);
  game.steps(2);
  // The expected state, carried through all six clicks: each starts from what the one before left.
  // Two clicks per case cover both muting and unmuting.
  bool muted = false;
  struct Click {
    const char* name;
    // Steps run between press and release; 0 queues both events before the next step.
    int stepsHeld;
  };
  for (const Click& click :
       {Click{"press and release in one step", 0}, Click{"held for a step", 1}, Click{"held for ten steps", 10}})
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(testing::Message() << click.name << ", click " << i + 1);
      game.mouseDown(x, y);
      game.steps(click.stepsHeld);
      game.mouseUp(x, y);
      // Leaves time for a click that is wrongly counted twice to show: the second flip would bring
      // back the old state and fail the checks below.
      game.steps(5);
      muted = !muted;
      EXPECT_EQ(game.attribute("Muted"), Dynamic(muted));
      EXPECT_EQ(button->getAnimation(), muted ? "Muted" : "Unmuted");
    }
}

TEST(InterfaceActorsPlay, AMuteButtonOfALaterSceneShowsTheMutedState) {
  play::PlayGame game(LEVEL);
  game.steps(2);
  // Mutes in the first scene only. The scene switched to gets no click, so its button can show
  // "Muted" only by reading the state that was carried over.
  clickOn(game, only(game, MUTE_BUTTON));
  quorvel::api::ScriptScenes::switchScene(10);
  ASSERT_TRUE(game.stepUntilScene(10, 400));
  // Looked up again, because the button of the new scene is another actor.
  auto button = only(game, MUTE_BUTTON);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->getAnimation(), "Muted");
}

TEST(InterfaceActorsPlay, EachReleaseOfFSwitchesTheWindowsMode) {
  play::PlayGame game(LEVEL);
  game.steps(2);
  auto button = only(game, FULL_SCREEN_BUTTON);
  ASSERT_TRUE(button);
  auto& screen = game.engine().view;
  // The checks below count on starting in a window, as each release merely switches to the other
  // mode.
  ASSERT_FALSE(screen.isInFullScreen());
  game.keyDown(SDLK_f);
  game.steps(20);
  EXPECT_FALSE(screen.isInFullScreen()) << "held, nothing happens yet";
  game.keyUp(SDLK_f);
  game.steps(1);
  EXPECT_TRUE(screen.isInFullScreen());
  EXPECT_EQ(button->getAnimation(), "Exit") << "names what the next press does";
  // A tap contains a release too, so it switches once more, back to the window.
  game.tap(SDLK_f);
  EXPECT_FALSE(screen.isInFullScreen());
  EXPECT_EQ(button->getAnimation(), "Enter");
}

// The window keeps its mode across scenes; the button of the next scene
// names what its first press does.
TEST(InterfaceActorsPlay, AFullScreenButtonOfALaterSceneShowsTheWindowsMode) {
  play::PlayGame game(LEVEL);
  game.steps(2);
  auto& screen = game.engine().view;
  game.tap(SDLK_f);
  ASSERT_TRUE(screen.isInFullScreen());

  quorvel::api::ScriptScenes::switchScene(10);
  ASSERT_TRUE(game.stepUntilScene(10, 400));
  // No key was pressed since the switch, so the animation checked below comes from the window's
  // mode and not from a release that this button saw.
  ASSERT_TRUE(screen.isInFullScreen());
  auto button = only(game, FULL_SCREEN_BUTTON);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->getAnimation(), "Exit") << "made in full screen";
  game.tap(SDLK_f);
  EXPECT_FALSE(screen.isInFullScreen());
  EXPECT_EQ(button->getAnimation(), "Enter");

  // Goes back in a window, to check the opposite case: a button made now must offer to enter full
  // screen.
  quorvel::api::ScriptScenes::switchScene(LEVEL);
  ASSERT_TRUE(game.stepUntilScene(LEVEL, 400));
  // Fetched again, since the pointer held so far is the button of scene 10.
  button = only(game, FULL_SCREEN_BUTTON);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->getAnimation(), "Enter") << "made in a window";
}

}  // namespace
