// The on-screen button played in "Phase 2-1": a speaker made a button
// for "Next/Start" or "Yes" presses and releases its control with the
// mouse as the control's key would, and shows its normal, hover and
// pressed looks.
#include <gtest/gtest.h>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"
#include "play/behaviours/BehaviourPlay.h"
#include "scripts/behaviours/OnScreenButton.h"

namespace {

using play::behaviours::SPEAKER;
using quorvel::input::Input;
using runtime::Dynamic;
using scripts::behaviours::Design_136_136_OnScreenButton;

constexpr int ON_SCREEN_BUTTON = 136;
// The button's corner, and a point on it and one off it.
constexpr double LEFT = 700, TOP = 260;
constexpr double ON_X = LEFT + 120, ON_Y = TOP + 120;
constexpr double OFF_X = 100, OFF_Y = 480;

play::ActorPtr button(play::PlayGame& game, const char* control, bool allowSlide = false) {
  play::behaviours::quietLevel(game);
  const bool attached = play::behaviours::attachToType(SPEAKER, ON_SCREEN_BUTTON,
                                                       {{"Control", Dynamic(control)},
                                                        {"Normal Animation", Dynamic("Speech 1")},
                                                        {"Pressed Animation", Dynamic("Speech 2")},
                                                        {"Hover Animation", Dynamic("Speech 3")},
                                                        {"Allow Slide", Dynamic(allowSlide)}});
  return attached ? play::behaviours::createActor(SPEAKER, LEFT, TOP) : nullptr;
}

TEST(OnScreenButtonPlay, ClickingANextStartButtonHoldsTheControlAsItsKeyWould) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = button(game, "Next/Start");
  ASSERT_TRUE(speaker);
  EXPECT_TRUE(speaker->core.isHUD) << "on the screen layer";
  EXPECT_EQ(speaker->getAnimation(), "Speech 1");
  game.moveMouse(OFF_X, OFF_Y);
  game.steps(3);

  // As a player's hand does: over the button first, then the press.
  game.moveMouse(ON_X, ON_Y);
  game.steps(2);
  ASSERT_FALSE(quorvel::engine::Engine::isPaused());
  game.mouseDown(ON_X, ON_Y);
  game.steps(2);
  EXPECT_EQ(speaker->getAnimation(), "Speech 2") << "pressed";
  EXPECT_TRUE(Input::check("Next/Start")) << "held, as its key would be";
  // The press comes in the actors' update, after the level's pause key has
  // asked in its when-updated listener; the next step reports it to it.
  EXPECT_TRUE(quorvel::engine::Engine::isPaused()) << "the level's pause key saw the press";
  // Paused, the button's actor stands still with the others, so what its
  // release does is shown by the "Yes" button below.
}

TEST(OnScreenButtonPlay, APressAndAReleaseOverTheButtonPressAndReleaseTheControl) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = button(game, "Yes");
  ASSERT_TRUE(speaker);
  game.moveMouse(OFF_X, OFF_Y);
  game.steps(3);
  game.moveMouse(ON_X, ON_Y);
  game.steps(2);
  EXPECT_EQ(speaker->getAnimation(), "Speech 3") << "hover";
  EXPECT_FALSE(Input::check("Yes"));

  game.mouseDown(ON_X, ON_Y);
  game.steps(2);
  EXPECT_TRUE(Input::check("Yes"));
  EXPECT_EQ(speaker->getAnimation(), "Speech 2");
  game.mouseUp(ON_X, ON_Y);
  game.steps(2);
  EXPECT_FALSE(Input::check("Yes"));
  EXPECT_EQ(speaker->getAnimation(), "Speech 3") << "back to hover";
}

// Press on the button, then drag off it with the button held.
void dragOff(bool allowSlide) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = button(game, "Yes", allowSlide);
  ASSERT_TRUE(speaker);
  const auto script = play::behaviours::scriptOf<Design_136_136_OnScreenButton>(speaker, "OnScreenButton");
  ASSERT_TRUE(script);
  game.moveMouse(ON_X, ON_Y);
  game.steps(3);
  game.mouseDown(ON_X, ON_Y);
  game.steps(2);
  ASSERT_TRUE(Input::check("Yes"));
  game.moveMouse(OFF_X, OFF_Y);
  game.steps(2);
  EXPECT_EQ(speaker->getAnimation(), "Speech 1") << "normal once the pointer has left";
  EXPECT_FALSE(script->_Down);
  EXPECT_EQ(Input::check("Yes"), !allowSlide) << "without sliding the control stays pressed";
}

TEST(OnScreenButtonPlay, DraggingOffTheButtonLeavesTheControlPressedWithoutSliding) { dragOff(false); }

TEST(OnScreenButtonPlay, DraggingOffTheButtonReleasesTheControlWhenSlidingIsAllowed) { dragOff(true); }

TEST(OnScreenButtonPlay, WithSlidingAHeldButtonMovedOntoTheButtonPressesTheControl) {
  play::PlayGame game(play::behaviours::LEVEL);
  const auto speaker = button(game, "Yes", true);
  ASSERT_TRUE(speaker);
  game.mouseDown(OFF_X, OFF_Y);
  game.steps(3);
  ASSERT_FALSE(Input::check("Yes"));
  game.moveMouse(ON_X, ON_Y);
  game.steps(2);
  EXPECT_TRUE(Input::check("Yes"));
  EXPECT_EQ(speaker->getAnimation(), "Speech 2");
}

}  // namespace
