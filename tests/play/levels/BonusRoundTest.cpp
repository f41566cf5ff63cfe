// The bonus round ("Phase 5", scene 56) as a player meets it: fifteen lives
// and "Phase 5" on the heads-up display, the seconds counting up, the catch
// light standing under the count, genomes in four colours, and when the
// lives run out a short white fade to the summary, whose score is the
// seconds plus the catches and which sends the round's end once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using play::levels::catchGenome;
using play::levels::levelScript;
using play::screens::drawnBox;
using play::screens::switchInProgress;
using play::screens::textWidth;

constexpr int BONUS_ROUND = 56, RESULT = 1;
// GENOME is an actor type, used to catch or create genomes; CATCH_LIGHT is the id of one actor
// already in the scene.
constexpr int GENOME = 79, CATCH_LIGHT = 11;
constexpr int HUD_FONT = 155, HEADLINE_FONT = 197;

double number(PlayGame& game, const char* attribute) { return game.attribute(attribute).toFloat(); }

// Checks text by the box of what is drawn between `left` and `right`, so that range must hold
// nothing else. The box's edges are inclusive, hence the + 1: columns 40 to 49 give a width of 10
// and a centre of 45. A failed ASSERT here leaves only this helper, and the calling test goes on.
void expectDrawn(PlayGame& game, int left, int right, const std::string& text, double centre) {
  const auto box = drawnBox(game, 10, 40, left, right);
  ASSERT_FALSE(box.empty()) << "\"" << text << "\" is drawn";
  EXPECT_NEAR((box.x0 + box.x1 + 1) / 2.0, centre, 3) << "\"" << text << "\"";
  EXPECT_NEAR(box.x1 + 1 - box.x0, textWidth(HUD_FONT, text), 6) << "\"" << text << "\"";
}

TEST(BonusRound, FifteenLivesPhaseFiveTheSecondsCountingAndTheCatchLightUnderTheCount) {
  PlayGame game(BONUS_ROUND);
  game.steps(2);
  EXPECT_EQ(number(game, "Lives"), 15);
  EXPECT_EQ(number(game, "Phase"), 5);
  EXPECT_EQ(number(game, "Bonus Score"), 0);
  expectDrawn(game, 300, 724, "Phase 5", 512);
  // This count is placed by its left edge at 45, so its expected centre moves with the width of
  // the text.
  expectDrawn(game, 30, 120, "15", 45 + textWidth(HUD_FONT, "15") / 2);

  // The round clears the seconds when it starts; the count-up adds them.
  ASSERT_TRUE(game.stepUntil([&] { return number(game, "Bonus Round Counter") == 1; }, 101));
  // The wait above ends just as the counter reaches 1, so two more seconds take it to exactly 3.
  game.seconds(2);
  EXPECT_EQ(number(game, "Bonus Round Counter"), 3);

  for (int catches = 1; catches <= 2; ++catches) {
    ASSERT_GE(catchGenome(game, GENOME), 0);
    EXPECT_EQ(levelScript(game, BONUS_ROUND)->_ViralGenomeCount, catches);
    const auto light = game.actor(CATCH_LIGHT);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->getAnimation(), "Light");
    const std::string count = std::to_string(catches);
    game.steps(1);
    // The light's place depends on the width of the count: a text 20 wide puts it at 1024 - (10 +
    // 53) = 961.
    EXPECT_NEAR(light->getXCenter(), 1024 - (textWidth(HUD_FONT, count) * 0.5 + 53), 1) << "under the count";
    expectDrawn(game, 900, 1024, count, 1024 - 56);
  }

  // Each genome draws one of the four colours.
  std::set<std::string> colours;
  // If the four colours are equally likely, 40 draws miss one of them only about 4 times in
  // 100,000.
  for (int i = 0; i < 40; ++i) {
    auto genome = quorvel::api::ScriptActors::createRecycledActor(quorvel::api::ScriptActors::getActorType(GENOME), 500,
                                                                  250, quorvel::api::ScriptActors::BACK);
    ASSERT_TRUE(genome);
    colours.insert(genome->getAnimation());
    quorvel::api::ScriptActors::recycleActor(genome);
  }
  EXPECT_EQ(colours, (std::set<std::string>{"Blue", "Green", "Orange", "Red"}));
}

TEST(BonusRound, ItsSecondsValueFallsByAFifthEveryFiveSecondsToItsFloor) {
  PlayGame game(BONUS_ROUND);
  game.steps(1);
  auto script = levelScript(game, BONUS_ROUND);
  ASSERT_TRUE(script);
  EXPECT_DOUBLE_EQ(script->_Seconds, 3.6);
  // The extra 0.05 carries the reading past the tick at five seconds; the later readings keep that
  // margin.
  game.seconds(5.05);
  EXPECT_NEAR(script->_Seconds, 3.4, 1e-9);
  game.seconds(30);
  // At 35.05 seconds seven ticks have each taken 0.2: 3.6 - 1.4 = 2.2. Two more would give 1.8 by
  // the last reading, so an unchanged 2.2 shows the floor.
  EXPECT_NEAR(script->_Seconds, 2.2, 1e-9) << "seven ticks";
  game.seconds(10);
  EXPECT_NEAR(script->_Seconds, 2.2, 1e-9) << "and no lower";
}

TEST(BonusRound, WhenTheLivesRunOutAWhiteFadeLeadsToTheSummaryOfTheSecondsAndTheCatches) {
  PlayGame game(BONUS_ROUND);
  game.steps(2);
  for (int i = 0; i < 3; ++i) ASSERT_GE(catchGenome(game, GENOME), 0);
  // With the three catches above, 98 seconds make a score of at least 101, enough for the headline
  // expected over 100. The catches come first because setting the lives to 0 ends the round.
  game.engine().setGameAttribute("Bonus Round Counter", runtime::Dynamic(98));
  game.engine().setGameAttribute("Lives", runtime::Dynamic(0));
  game.steps(2);
  EXPECT_EQ(switchInProgress(game), "fade-out 0.2 #FFFFFF -> fade-in 1 #FFFFFF to 1");
  EXPECT_EQ(number(game, "Bonus Viral Counter"), 3);

  play::screens::arrive(game, RESULT);
  game.steps(2);
  // Read again rather than taken as 98, since the counter may still rise before the summary.
  const double seconds = number(game, "Bonus Round Counter");
  EXPECT_GE(seconds, 98);
  EXPECT_EQ(number(game, "Bonus Score"), seconds + 3);
  const auto headline = drawnBox(game, 520 / 3, 240, 0, 1024);
  ASSERT_FALSE(headline.empty());
  EXPECT_NEAR(headline.x1 + 1 - headline.x0, textWidth(HEADLINE_FONT, "Well done!"), 6) << "over 100";
  EXPECT_EQ(game.hitCount("level%20start", "Level%205%20start", 2), 1);
  EXPECT_EQ(game.hitCount("level%20complete", "Level%205%20end", 2), 1);
  // Leaves time for a repeated hit to show up before counting again.
  game.steps(100);
  EXPECT_EQ(game.hitCount("level%20complete", "Level%205%20end"), 1) << "once";
}

}  // namespace
