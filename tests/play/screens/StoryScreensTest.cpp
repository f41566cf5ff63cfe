// From the title into the first level, screen by screen: the welcome, story
// and instruction screens, the act cards with their centred lines, each
// screen's way on and its transitions, and the welcome screen's shortcut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

constexpr double CENTRE = 512;

// Centre is the left edge plus half the width, so the check holds whatever size the scale gives
// the actor. The scale gets almost no tolerance, so an actor that grows must have finished before
// it is passed here.
void expectCentred(const play::ActorPtr& actor, double scale, const std::string& what) {
  // A failed ASSERT in a helper returns from the helper alone; the calling test carries on with
  // its next line.
  ASSERT_NE(actor, nullptr) << what;
  EXPECT_NEAR(actor->getX() + actor->getWidth() / 2, CENTRE, 1) << what << " centred";
  EXPECT_NEAR(actor->core.realScaleX, scale, 1e-9) << what;
}

// A line drawn in the band, centred on the screen and about as wide as the
// font makes its text (the glyphs' outlines reach a little beyond).
void expectLine(PlayGame& game, int top, int bottom, int font, const std::string& text) {
  const auto box = drawnBox(game, top, bottom);
  ASSERT_FALSE(box.empty()) << "\"" << text << "\" is drawn";
  // x1 is the last drawn column, not one past it, hence the + 1: a box from 412 to 611 is 200 wide
  // and centred on (412 + 611 + 1) / 2 = 512.
  EXPECT_NEAR((box.x0 + box.x1 + 1) / 2.0, CENTRE, 3) << "\"" << text << "\" centred";
  EXPECT_NEAR(box.x1 + 1 - box.x0, textWidth(font, text), 6) << "\"" << text << "\" in font " << font;
}

TEST(StoryScreens, NextLeadsFromTheTitleThroughTheStoryToTheFirstLevel) {
  PlayGame game(57);
  // The first press has to wait for the title to settle, since a press during a fade-in is
  // ignored.
  arrive(game, 57);
  // Each leg pairs the scene a press leads to with the description of the switch that must be
  // running right after that press.
  const std::vector<std::pair<int, std::string>> road = {
      {41, "fade-out 1.5 #000000 -> fade-in 1 #000000 to 41"}, {58, "fade-out 1 #000000 -> fade-in 1 #000000 to 58"},
      {59, "fade-out 1 #000000 -> fade-in 1 #000000 to 59"},   {60, "fade-out 1 #000000 -> fade-in 0.5 #000000 to 60"},
      {0, "fade-out 1 #000000 -> circle-in 0.5 #000000 to 0"},
  };
  for (const auto& [scene, transitions] : road) {
    game.tap(SDLK_SPACE);
    // Read between the press and the arrival, because the switch can be described only while it is
    // under way.
    EXPECT_EQ(switchInProgress(game), transitions);
    arrive(game, scene);
    if (scene == 41) {
      expectCentred(game.actor(2), 0.666, "the town sign");
      auto corner = game.actor(3);
      ASSERT_NE(corner, nullptr);
      EXPECT_NEAR(corner->getX() + corner->getWidth(), 1024, 1) << "the small cell at the right edge";
      auto hero = game.actor(6);
      ASSERT_NE(hero, nullptr);
      // Strict bounds on both sides catch the hero in mid-growth: already past its starting size,
      // not yet at its final one.
      EXPECT_GT(hero->core.realScaleX, 1.0) << "the hero grows";
      EXPECT_LT(hero->core.realScaleX, 1.32);
      game.seconds(5);
      EXPECT_NEAR(hero->core.realScaleX, 1.32, 1e-6) << "to 132 % in 5 s";
      expectCentred(hero, 1.32, "the hero");
      expectLine(game, 70, 125, 171, "Welcome!");
      // The blank that ends the second line counts in its width.
      const std::string second = "You are Darro Amidane: heroic defender ";
      // Only the left edge is compared. The closing blank draws no pixels, so the visible box is
      // narrower than the measured text and sits left of centre, which expectLine would reject.
      EXPECT_NEAR(drawnBox(game, 130, 158).x0, CENTRE - textWidth(78, second) / 2, 2);
      expectLine(game, 160, 188, 78, "of a town called Dozuverov.");
    }
    if (scene == 58) {
      expectCentred(game.actor(3), 0.666, "the phage army");
      EXPECT_NEAR(game.actor(6)->getX() + game.actor(6)->getWidth() / 2, CENTRE, 1);
      // Every line starts where the centred first line does.
      const auto first = drawnBox(game, 60, 88), later = drawnBox(game, 180, 208);
      // Comparing left edges keeps the check independent of the later line's length; only the
      // first line has to be centred.
      EXPECT_NEAR(later.x0, first.x0, 2) << "left-aligned on the first line";
      EXPECT_NEAR((first.x0 + first.x1 + 1) / 2.0, CENTRE, 3);
    }
    if (scene == 59) {
      auto picture = game.actor(3);
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(picture->flags.drawActor) << "shown from the first drawn frame";
      EXPECT_GT(picture->core.realScaleX, 0.666) << "creeping towards full size";
      expectLine(game, 360, 400, 157, "Ready?");
    }
    if (scene == 60) {
      expectCentred(game.actor(1), 0.666, "the card's cell");
      expectCentred(game.actor(2), 0.6, "the card's prompt");
    }
  }
  EXPECT_EQ(game.sceneId(), 0);
}

TEST(StoryScreens, EnterOnTheWelcomeScreenGoesStraightToTheFirstLevel) {
  // Starting on the welcome screen leaves one press to test: it must give the same circle-in to
  // scene 0 that ends the longer road, without passing 58, 59 and 60.
  PlayGame game(41);
  arrive(game, 41);
  game.tap(SDLK_RETURN);
  EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> circle-in 0.5 #000000 to 0");
  arrive(game, 0);
}

TEST(StoryScreens, APressDuringTheFadeInIsIgnoredAndMustBeRepeated) {
  PlayGame game(58);
  arrive(game, 58);
  game.tap(SDLK_SPACE);
  // A step is a hundredth of a second, so the one-second fade-out takes about 100 steps and the
  // limit of 200 leaves ample room. Waiting on the scene number alone stops at the start of the
  // fade-in, where arrive would wait it out.
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == 59; }, 200));
  // Without a transition still running, the next press would be an ordinary one and the test would
  // lose its point.
  ASSERT_TRUE(game.transitioning());
  game.tap(SDLK_SPACE);
  arrive(game, 59);
  game.steps(30);
  EXPECT_EQ(game.sceneId(), 59) << "the press during the fade-in led nowhere";
  game.tap(SDLK_SPACE);
  EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> fade-in 0.5 #000000 to 60");
}

// What one act card must show, and the scene that a press on it opens.
struct Card {
  int scene;
  std::vector<std::string> lines;
  double secondScale;
  double secondCentreOffset;  // of actor 2's centre from the screen's
  int stage;
};

TEST(StoryScreens, EachActCardDrawsItsCentredLinesAndOpensItsStage) {
  const std::vector<Card> cards = {
      {60, {"Act 1:", "A Worthy Opponent", "Learn to recognize and target invading viral DNA."}, 0.6, 0, 0},
      {61,
       {"Act 2:", "Know Your Enemy", "Store viral DNA in spacer segments to recall later.",
        "But watch out: they can get in your way."},
       0.666,
       0,
       9},
      {62,
       {"Act 3:", "The Right Tool for the Job", "Use the number keys to switch guide RNAs",
        "to the correct color for each DNA."},
       1,
       0,
       14},
      {63,
       {"Act 4:", "A Wrench in the Gears", "Phages now make their own defensive proteins",
        "that temporarily freeze you!"},
       1,
       0.05,
       52},
      {64,
       {"Act 5:", "The Saga Continues", "The viral forces are gathering. Will Dozuverov survive?",
        "See how long you can last!"},
       1,
       -14,
       56},
  };
  // Line 1 in font 78 at y 60, line 2 in 171 at 90, lines 3 and 4 in 78 at 160 and 190.
  const int bands[][3] = {{60, 88, 78}, {90, 158, 171}, {160, 188, 78}, {190, 230, 78}};
  PlayGame game(60);
  for (const Card& card : cards) {
    SCOPED_TRACE("card " + std::to_string(card.scene));
    // The game starts on card 60. Every later card is reached by a direct switch, because the
    // previous round ended inside that card's stage.
    if (game.sceneId() != card.scene) {
      play::screens::switchFromTest(card.scene);
      arrive(game, card.scene);
    }
    game.steps(5);
    // All four bands are visited for every card, so card 60 with its three lines also proves that
    // the band from 190 to 230 stays empty.
    for (size_t i = 0; i < 4; ++i) {
      if (i < card.lines.size())
        expectLine(game, bands[i][0], bands[i][1], bands[i][2], card.lines[i]);
      else
        EXPECT_TRUE(drawnBox(game, bands[i][0], bands[i][1]).empty()) << "no fourth line";
    }
    expectCentred(game.actor(1), 0.666, "actor 1");
    auto second = game.actor(2);
    ASSERT_NE(second, nullptr);
    // An offset of 0.05 marks a share of the actor's width, so a width of 200 puts the centre 10
    // to the right; other values are plain distances, -14 being 14 to the left. The exact
    // comparison works because the table's value is never computed with.
    const double offset = card.secondCentreOffset == 0.05 ? second->getWidth() * 0.05 : card.secondCentreOffset;
    EXPECT_NEAR(second->getX() + second->getWidth() / 2, CENTRE + offset, 1) << "actor 2";
    EXPECT_NEAR(second->core.realScaleX, card.secondScale, 1e-9) << "actor 2";

    game.tap(SDLK_SPACE);
    EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> circle-in 0.5 #000000 to " + std::to_string(card.stage));
    // Waiting for the stage to settle lets the next round's switch start with no other one
    // running.
    arrive(game, card.stage);
  }
}

}  // namespace
