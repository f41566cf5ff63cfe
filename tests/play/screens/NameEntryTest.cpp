// The name-entry screen (scene 69) as a player meets it: a click on the
// field gives it the bar, typing fills it up to its 16 characters with
// nothing from the arrow or Shift keys, Enter puts the name on the top
// line, a typed "z" stays on the screen, and left alone for 240 seconds
// the game goes back to the title.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/display/BitmapData.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/behaviours/TextInput.h"

namespace {

using play::PlayGame;
using play::screens::arrive;
using play::screens::drawnBox;
using play::screens::switchInProgress;
using play::screens::textWidth;
using scripts::behaviours::Design_174_174_TextInput;

constexpr int NAME_ENTRY = 69;
constexpr int FIELD = 7;
// The field's frame (480 by 38 at (272, 64), the box right under the
// prompt) and where it writes.
constexpr int FIELD_LEFT = 272, FIELD_TOP = 64, FIELD_RIGHT = 752, FIELD_BOTTOM = 102;
constexpr int FIELD_FONT = 28, NAME_FONT = 155;

std::shared_ptr<Design_174_174_TextInput> fieldOf(PlayGame& game) {
  auto actor = game.actor(FIELD);
  if (!actor || !actor->scripting.behaviors) return nullptr;
  for (const auto& b : actor->scripting.behaviors->list())
    if (b->name == "TextInput") return std::dynamic_pointer_cast<Design_174_174_TextInput>(b->script);
  return nullptr;
}

// What the field draws now beyond the frame `before`.
play::screens::Box drawnInField(PlayGame& game, const kit::BitmapData& before) {
  return play::levels::differingBox(*game.frameImage(), before, FIELD_LEFT, FIELD_TOP, FIELD_RIGHT, FIELD_BOTTOM);
}

void type(PlayGame& game, const std::string& keys) {
  for (char key : keys) game.tap(static_cast<SDL_Keycode>(key));
}

TEST(NameEntry, TheFieldTakesUpToSixteenPrintableCharactersAndEnterShowsTheName) {
  PlayGame game(NAME_ENTRY);
  arrive(game, NAME_ENTRY);
  game.steps(2);
  auto field = fieldOf(game);
  ASSERT_TRUE(field);
  const auto unfocused = game.frameImage();

  // As a player's hand does: over the box under the prompt first (the
  // pointer is seen a step after it moves), then the press.
  game.moveMouse(512, 83);
  game.steps(2);
  game.click(512, 83);
  ASSERT_TRUE(field->_isFocus);
  const auto bar = drawnInField(game, *unfocused);
  ASSERT_FALSE(bar.empty()) << "the bar is drawn";
  EXPECT_LE(bar.x1 + 1 - bar.x0, textWidth(FIELD_FONT, "|") + 2) << "only the bar";

  type(game, "helix");
  for (SDL_Keycode silent : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_F1})
    game.tap(silent);
  EXPECT_EQ(field->_text, "helix") << "no character from the arrow, Shift or function keys";
  const auto typed = drawnInField(game, *unfocused);
  EXPECT_NEAR(typed.x1 + 1 - typed.x0, textWidth(FIELD_FONT, "helix|"), 6);

  type(game, "sentinelzzzzzzzzz");
  EXPECT_EQ(field->_text, "helixsentinelzzz") << "cut at the field's 16 characters";
  EXPECT_EQ(game.sceneId(), NAME_ENTRY) << "a typed z stays on the screen";
  EXPECT_EQ(switchInProgress(game), "none");

  game.tap(SDLK_BACKSPACE);
  game.tap(SDLK_RETURN);
  EXPECT_FALSE(field->_isFocus);
  EXPECT_EQ(game.attribute("Player Name").asString(), "helixsentinelzz");
  const auto name = drawnBox(game, 100, 132);
  ASSERT_FALSE(name.empty()) << "the name on the top line";
  EXPECT_NEAR((name.x0 + name.x1 + 1) / 2.0, 512, 3);
  EXPECT_NEAR(name.x1 + 1 - name.x0, textWidth(NAME_FONT, "helixsentinelzz"), 6);

  // Not focused, the field takes no more keys.
  type(game, "ab");
  EXPECT_EQ(field->_text, "helixsentinelzz");
}

TEST(NameEntry, TheScreensOwnShortcutLeadsToTheTitle) {
  PlayGame game(NAME_ENTRY);
  arrive(game, NAME_ENTRY);
  game.steps(2);
  game.tap(SDLK_z);
  EXPECT_EQ(switchInProgress(game), "none");
  game.tap(SDLK_F12);
  EXPECT_EQ(switchInProgress(game), "fade-out 0.01 #000000 -> fade-in 1 #000000 to 57");
}

TEST(NameEntry, LeftIdleForFourMinutesTheGameReturnsToTheTitle) {
  PlayGame game(NAME_ENTRY);
  arrive(game, NAME_ENTRY);
  // A key starts the count again.
  game.engine().setGameAttribute("Idle Counter", runtime::Dynamic(200));
  game.tap(SDLK_a);
  EXPECT_EQ(game.attribute("Idle Counter").toFloat(), 0);

  game.seconds(239);
  EXPECT_EQ(game.sceneId(), NAME_ENTRY);
  EXPECT_EQ(switchInProgress(game), "none") << "not yet, after " << game.attribute("Idle Counter").toFloat() << " s";
  ASSERT_TRUE(game.stepUntil([&] { return game.transitioning(); }, 200));
  EXPECT_EQ(switchInProgress(game), "fade-out 0.01 #000000 -> fade-in 1 #000000 to 57");
  EXPECT_EQ(game.attribute("Idle Counter").toFloat(), 0);
  arrive(game, 57);
}

}  // namespace
