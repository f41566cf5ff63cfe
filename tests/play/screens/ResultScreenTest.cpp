// The result and losing screen as a player meets it: three losses in a
// phase show "Oh no!", "So close!" and "GAME OVER", each with its hit, the
// first two leading back to the phase's first level and the third to the
// title; after the bonus round the summary shows the score and sends the
// bonus round's end.
#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;
using play::screens::arrive;
using play::screens::drawnBox;
using play::screens::switchInProgress;
using play::screens::textWidth;

constexpr int RESULT = 1, LEVEL = 9, TITLE = 57;
constexpr int HEIGHT = 520;

// The columns of the summary's left, middle and right blocks.
struct Columns {
  // Pixel columns, left included and right excluded, as drawnBox takes them.
  int left, right;
};
// Each block is 256 px wide, which puts the expected centres at 256, 512 and 768.
constexpr Columns LEFT{128, 384}, MIDDLE{384, 640}, RIGHT{640, 896}, WHOLE{0, 1024};

// The text drawn in the band is this one: centred in the columns, about its width.
void expectText(PlayGame& game, int top, int bottom, int font, const std::string& text, Columns in = WHOLE) {
  // The box's x1 is its last drawn column, hence the + 1: a box from 412 to 611 is 200 wide and
  // centred on 512. The band must hold one line only, since a second would widen the box.
  const double centre = (in.left + in.right) / 2.0;
  // This runs the game two steps on, so a chain of these checks also moves time forward.
  const auto box = drawnBox(game, top, bottom, in.left, in.right);
  ASSERT_FALSE(box.empty()) << "\"" << text << "\" is drawn";
  EXPECT_NEAR((box.x0 + box.x1 + 1) / 2.0, centre, 3) << "\"" << text << "\"";
  EXPECT_NEAR(box.x1 + 1 - box.x0, textWidth(font, text), 6) << "\"" << text << "\" in font " << font;
}

// The two pictures trade places: the one shown is centred, while the other is parked with its left
// edge 100 px past the 1024 px screen.
void expectPictureInView(PlayGame& game, int shown, int away) {
  auto in = game.actor(shown), out = game.actor(away);
  ASSERT_TRUE(in && out);
  EXPECT_NEAR(in->getX() + in->getWidth() / 2, 512, 1) << "actor " << shown << " in view";
  EXPECT_NEAR(out->getX(), 1024 + 100, 1) << "actor " << away << " out of view";
}

// The game must be in the level or already switching to it; the arrive here also finishes the
// switch begun by the key press on the previous result screen. It returns with the result screen
// loaded, its fade-in over and two more steps run.
void loseTheLevel(PlayGame& game) {
  arrive(game, LEVEL);
  game.engine().setGameAttribute("Lives", runtime::Dynamic(0));
  game.steps(2);
  EXPECT_EQ(switchInProgress(game), "fade-out 0.1 #FFFFFF -> fade-in 1 #FFFFFF to 1");
  arrive(game, RESULT);
  game.steps(2);
}

TEST(ResultScreen, ThreeLossesShowTheirFacesSendTheirHitsAndLeadBackThenToTheTitle) {
  PlayGame game(LEVEL);
  struct Loss {
    const char *headline, *line, *label;
  };
  const Loss firstTwo[] = {{"Oh no!", "Let's try that again...", "Losing%20screen%201"},
                           {"So close!", "You've got one more shot...", "Losing%20screen%202"}};
  // tries is the count expected after the loss, so the first pass sees PTries 1 and "Oh no!", the
  // second 2 and "So close!".
  for (int tries = 1; tries <= 2; ++tries) {
    const Loss& loss = firstTwo[tries - 1];
    loseTheLevel(game);
    EXPECT_EQ(game.attribute("PTries").toInt(), tries);
    // The band starts at row 173, as the integer division 520 / 3 gives.
    expectText(game, HEIGHT / 3, 240, 197, loss.headline);
    expectText(game, 300, 335, 165, loss.line);
    expectPictureInView(game, 2, 5);
    EXPECT_EQ(game.hitCount("losing%20screen", loss.label, 2 * tries), 1);
    game.tap(SDLK_SPACE);
    EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> circle-in 0.5 #000000 to 9") << "back to Phase 2-1";
  }

  loseTheLevel(game);
  EXPECT_EQ(game.attribute("PTries").toInt(), 3);
  expectText(game, static_cast<int>(HEIGHT / 2.5), 260, 223, "GAME OVER");
  expectText(game, 300, 335, 165, "Dozuverov has seen better days.");
  expectText(game, 345, 380, 165, "Better luck next time!");
  expectPictureInView(game, 5, 2);
  EXPECT_EQ(game.hitCount("losing%20screen", "Game%20over", 6), 1);
  game.tap(SDLK_SPACE);
  EXPECT_EQ(switchInProgress(game), "fade-out 0.1 #000000 -> fade-in 0.5 #000000 to 57");
  // Checked before the title loads, so it is the accepted key press that clears the count.
  EXPECT_EQ(game.attribute("PTries").toInt(), 0);
  arrive(game, TITLE);
}

// Two earlier losses are set by hand, so this one is the third.
TEST(ResultScreen, APressDuringTheGameOverFadeInKeepsTheCount) {
  PlayGame game(LEVEL);
  game.engine().setGameAttribute("PTries", runtime::Dynamic(2));
  game.engine().setGameAttribute("Lives", runtime::Dynamic(0));
  // arrive would wait until the fade-in is over; stopping as soon as the scene id changes lets the
  // press fall inside the transition.
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == RESULT; }, 100));
  ASSERT_TRUE(game.transitioning());
  game.tap(SDLK_SPACE);
  EXPECT_EQ(game.attribute("PTries").toInt(), 3) << "no switch taken, so no reset";
  arrive(game, RESULT);
  game.tap(SDLK_SPACE);
  // Leading to 57 and not back to 9 shows the ignored press left the third loss in place.
  EXPECT_EQ(switchInProgress(game), "fade-out 0.1 #000000 -> fade-in 0.5 #000000 to 57") << "still the game over";
}

TEST(ResultScreen, AfterTheBonusRoundTheSummaryShowsTheScore) {
  PlayGame game(LEVEL);
  for (const auto& [name, value] :
       {std::pair{"Phase", 5}, std::pair{"Bonus Round Counter", 73}, std::pair{"Bonus Viral Counter", 12}})
    game.engine().setGameAttribute(name, runtime::Dynamic(value));
  play::screens::switchFromTest(RESULT);
  arrive(game, RESULT);
  game.steps(2);
  // The score is the sum of the two counters, 73 + 12 = 85, which falls in the "Not bad!" range.
  EXPECT_EQ(game.attribute("Bonus Score").toFloat(), 85);
  EXPECT_EQ(game.hitCount("level%20complete", "Level%205%20end", 2), 1);
  EXPECT_EQ(game.hitCount("losing%20screen", "Game%20over"), 0);
  expectText(game, HEIGHT / 3, 240, 197, "Not bad!");
  expectText(game, 280, 308, 166, "You lasted", LEFT);
  expectText(game, 316, 352, 223, "73", LEFT);
  expectText(game, 352, 390, 166, "seconds.", LEFT);
  expectText(game, 280, 308, 166, "You destroyed", RIGHT);
  expectText(game, 316, 352, 223, "12", RIGHT);
  expectText(game, 352, 390, 166, "viral DNAs.", RIGHT);
  expectText(game, 280, 308, 166, "YOUR SCORE", MIDDLE);
  expectText(game, 316, 360, 247, "85", MIDDLE);
  expectPictureInView(game, 5, 2);

  // The headline follows the score, redrawn every frame.
  for (const auto& [score, headline] :
       {std::pair{50, "Ouch."}, std::pair{51, "Not bad!"}, std::pair{100, "Not bad!"}, std::pair{101, "Well done!"}}) {
    // The viral counter stays at 12, so taking it off gives the wanted sum: 38 + 12 = 50 is still
    // "Ouch.", 39 + 12 = 51 is "Not bad!". The four scores sit on both sides of each change of
    // headline.
    game.engine().setGameAttribute("Bonus Round Counter", runtime::Dynamic(score - 12));
    game.steps(1);
    expectText(game, HEIGHT / 3, 240, 197, headline);
  }
  // Unlike the game over, the summary goes to the title through the slower fade and a circle.
  game.tap(SDLK_SPACE);
  EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> circle-in 0.5 #000000 to 57");
}

}  // namespace
