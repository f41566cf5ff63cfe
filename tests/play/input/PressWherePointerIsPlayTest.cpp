// A press is tested where the pointer is when the press comes. A quick
// flick and click, and every tap on a touchscreen, bring the pointer's move
// and the press in the same frame: the button under the new place takes
// the press, the one the pointer has just left does not.
#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/models/actor/Actor.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;

constexpr int TITLE = 57, MUTE_BUTTON = 5;
constexpr int BONUS_ROUND = 56, BONUS_PLAYER = 3;
// The bonus round's selectors of colours 1 to 4.
constexpr int RED = 5, BLUE = 6, ORANGE = 7, GREEN = 8;

enum class Hand { mouse, finger };

const char* nameOf(Hand hand) { return hand == Hand::mouse ? "mouse" : "finger"; }

// The pointer goes to (x, y) and the button goes down there in one frame;
// it comes up `heldSteps` steps later (0: in that same frame).
void pressAt(PlayGame& game, Hand hand, double x, double y, int heldSteps) {
  if (hand == Hand::mouse) {
    game.mouseDown(x, y);
  } else {
    game.touchDown(x, y);
  }
  game.steps(heldSteps);
  if (hand == Hand::mouse) {
    game.mouseUp(x, y);
  } else {
    game.touchUp(x, y);
  }
  game.steps(3);
}

bool muted(const PlayGame& game) { return game.attribute("Muted").toBool(); }

TEST(PressWherePointerIs, TheTitlesMuteButtonTakesThePressWhereThePointerArrives) {
  PlayGame game(TITLE);
  play::screens::arrive(game, TITLE);
  auto button = game.actor(MUTE_BUTTON);
  ASSERT_NE(button, nullptr);
  const double onX = button->getXCenter(), onY = button->getYCenter();
  const double offX = 500, offY = 300;
  struct Case {
    const char* name;
    Hand hand;
    bool fromOn, toOn;
    int heldSteps;
  };
  const Case cases[] = {
      {"onto the button and press at once", Hand::mouse, false, true, 2},
      {"onto the button with a press and release in one frame", Hand::mouse, false, true, 0},
      {"off the button and press at once", Hand::mouse, true, false, 2},
      {"a tap on the button", Hand::finger, false, true, 2},
      {"a tap beside the button the pointer rests on", Hand::finger, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << nameOf(c.hand) << ": " << c.name);
    game.moveMouse(c.fromOn ? onX : offX, c.fromOn ? onY : offY);
    game.steps(3);
    const bool before = muted(game);
    pressAt(game, c.hand, c.toOn ? onX : offX, c.toOn ? onY : offY, c.heldSteps);
    EXPECT_EQ(muted(game), c.toOn ? !before : before);
    EXPECT_EQ(button->getAnimation(), muted(game) ? "Muted" : "Unmuted") << "the button shows what it did";
  }
}

// Colour 1 chosen under a resting pointer, then a tap straight on
// colour 3: the player's actor takes colour 3, as it does colour 4 after
// colour 2.
TEST(PressWherePointerIs, InTheBonusRoundATapChoosesTheColourItLandsOn) {
  PlayGame game(BONUS_ROUND);
  game.steps(2);
  auto player = game.actor(BONUS_PLAYER);
  ASSERT_NE(player, nullptr);
  struct Case {
    Hand hand;
    int from, to;
    const char* chosen;
  };
  for (const Case& c : {Case{Hand::mouse, RED, ORANGE, "Orange"}, Case{Hand::finger, BLUE, GREEN, "Green"}}) {
    SCOPED_TRACE(nameOf(c.hand));
    auto from = game.actor(c.from), to = game.actor(c.to);
    ASSERT_TRUE(from && to);
    game.moveMouse(from->getXCenter(), from->getYCenter());
    game.steps(3);
    pressAt(game, c.hand, from->getXCenter(), from->getYCenter(), 2);
    ASSERT_NE(player->getAnimation(), c.chosen) << "the first colour is chosen";
    pressAt(game, c.hand, to->getXCenter(), to->getYCenter(), 2);
    EXPECT_EQ(player->getAnimation(), c.chosen);
  }
}

}  // namespace
