// The end of the main game as a player meets it: the win-count scene's
// banner, shown once from the first drawn frame and fading in as it grows,
// the light-blue fade to the game-won screen 3 s after the scene starts
// (keys or not), and the game-won screen's thanks, its one hit per visit
// and its two ways on.
#include <gtest/gtest.h>

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"
#include "runtime/Dynamic.h"

namespace {

using play::PlayGame;
using play::screens::arrive;
using play::screens::drawnBox;
using play::screens::sceneScript;
using play::screens::switchInProgress;
using play::screens::textWidth;

constexpr int WIN_COUNT = 42, GAME_WON = 43, START_UP = 44, ACT_FIVE = 64;
constexpr int BANNER_TYPE = 204;
constexpr const char* TO_GAME_WON = "fade-out 1 #C0EEFF -> fade-in 1 #C0EEFF to 43";

double winCount(PlayGame& game) { return runtime::Dynamic(sceneScript(game, WIN_COUNT)).get("_WinCount").toFloat(); }

// Steps up to just short of 3 s after the start (the harness acts one
// step late right after it) and checks that nothing switched yet.
void stepToJustBeforeTheSwitch(PlayGame& game) {
  game.steps(295 - game.stepsRun());
  ASSERT_EQ(game.sceneId(), WIN_COUNT);
  ASSERT_EQ(switchInProgress(game), "none") << "not before 3 s";
}

// Every step draws a frame, and the scene's load shares a step with its
// first frame, so the banner is there on arrival.
TEST(WinCountScene, TheBannerAppearsOnceOnTheFirstDrawnFrameFadingInAndGrowingAtTheCentre) {
  PlayGame game(GAME_WON);
  play::screens::switchFromTest(WIN_COUNT);
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == WIN_COUNT; }, 50));
  EXPECT_EQ(winCount(game), 1) << "the first drawn frame";
  ASSERT_EQ(game.actorsOfType(BANNER_TYPE).size(), 1u);
  auto banner = game.actorsOfType(BANNER_TYPE).front();
  EXPECT_LT(banner->alpha, 0.05) << "starts transparent";
  EXPECT_NEAR(banner->getX() + banner->getWidth() / 2, 512, 1) << "centred across";
  EXPECT_NEAR(banner->getY() + banner->getHeight() / 2, 260, 1) << "centred down";

  game.seconds(1.1);
  EXPECT_NEAR(banner->alpha, 1, 0.01) << "faded in over one second";
  EXPECT_GT(banner->core.realScaleX, 1.05);
  EXPECT_LT(banner->core.realScaleX, 1.5) << "still growing (4 s to 1.5)";
  EXPECT_NEAR(banner->core.realScaleX, banner->core.realScaleY, 1e-9);
  EXPECT_EQ(winCount(game), 1 + 110) << "one per drawn frame";
  EXPECT_EQ(game.actorsOfType(BANNER_TYPE).size(), 1u) << "never shown again";
}

TEST(WinCountScene, ThreeSecondsAfterTheStartItFadesInLightBlueToTheGameWonScreenWhateverThePlayerPresses) {
  PlayGame game(WIN_COUNT);
  for (SDL_Keycode key : {SDLK_SPACE, SDLK_z, SDLK_RETURN}) {
    game.tap(key);
    EXPECT_EQ(switchInProgress(game), "none") << "scene 42 takes no keys";
  }
  stepToJustBeforeTheSwitch(game);
  ASSERT_TRUE(game.stepUntil([&] { return game.transitioning(); }, 10)) << "the switch by 3 s";
  EXPECT_EQ(switchInProgress(game), TO_GAME_WON);
  EXPECT_LT(game.actorsOfType(BANNER_TYPE).front()->core.realScaleX, 1.5) << "while the banner still grows";
  arrive(game, GAME_WON);
}

// Only a count that a frame brings to exactly 1 shows the banner: one
// written by name to another value never does, one written back to 0 does
// again; the switch comes at 3 s all the same.
TEST(WinCountScene, TheBannerFollowsTheCountWrittenByNameAndTheSwitchStillComes) {
  PlayGame game(WIN_COUNT);
  const runtime::Dynamic script(sceneScript(game, WIN_COUNT));
  script.set("_WinCount", runtime::Dynamic(5));
  game.steps(10);
  EXPECT_EQ(winCount(game), 15);
  EXPECT_EQ(game.actorsOfType(BANNER_TYPE).size(), 1u) << "the first frame's only";
  script.set("_WinCount", runtime::Dynamic(0));
  game.steps(1);
  EXPECT_EQ(game.actorsOfType(BANNER_TYPE).size(), 2u) << "the count is 1 again";
  stepToJustBeforeTheSwitch(game);
  ASSERT_TRUE(game.stepUntil([&] { return game.transitioning(); }, 10));
  EXPECT_EQ(switchInProgress(game), TO_GAME_WON);
}

TEST(WinCountScene, DisabledWhenItsTaskComesNoSwitchHappens) {
  PlayGame game(WIN_COUNT);
  stepToJustBeforeTheSwitch(game);
  auto wrapper = sceneScript(game, WIN_COUNT)->wrapper.lock();
  ASSERT_TRUE(wrapper);
  wrapper->enabled = false;
  game.seconds(0.2);
  wrapper->enabled = true;
  game.seconds(2);
  EXPECT_EQ(switchInProgress(game), "none");
  EXPECT_EQ(game.sceneId(), WIN_COUNT) << "the task ran once, disabled";
}

// The line drawn in the band is this one, centred on the screen, about its width.
void expectCentredText(PlayGame& game, int top, int bottom, int font, const std::string& text) {
  const auto box = drawnBox(game, top, bottom);
  ASSERT_FALSE(box.empty()) << "\"" << text << "\" is drawn";
  EXPECT_NEAR((box.x0 + box.x1 + 1) / 2.0, 512, 3) << "\"" << text << "\"";
  EXPECT_NEAR(box.x1 + 1 - box.x0, textWidth(font, text), 6) << "\"" << text << "\" in font " << font;
}

TEST(GameWonScreen, ThanksThePlayerInTwoCentredLinesAndSendsOneHitPerVisit) {
  PlayGame game(GAME_WON);
  game.steps(2);
  auto picture = game.actor(4);
  ASSERT_TRUE(picture);
  EXPECT_NEAR(picture->getX() + picture->getWidth() / 2, 512, 1) << "actor 4 centred across";
  expectCentredText(game, 75, 125, 155, "Thanks for playing!");
  expectCentredText(game, 130, 175, 157, "Continue on to Phase 5 at your own risk...");
  EXPECT_EQ(game.hitCount("game%20won", "Game%20won", 1), 1);

  play::screens::switchFromTest(GAME_WON);
  game.stepUntil([&] { return game.transitioning(); }, 5);
  arrive(game, GAME_WON);
  EXPECT_EQ(game.hitCount("game%20won", "Game%20won", 2), 2) << "every visit sends it again";
}

TEST(GameWonScreen, NextStartLeadsToTheActFiveCardAndASecondPressStartsNoOtherSwitch) {
  PlayGame game(GAME_WON);
  game.steps(5);
  game.tap(SDLK_SPACE);
  EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> fade-in 0.5 #000000 to 64");
  game.steps(20);
  game.tap(SDLK_z);
  EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> fade-in 0.5 #000000 to 64") << "the first switch runs on";
  arrive(game, ACT_FIVE);
  EXPECT_LE(game.stepsRun(), 5 + 2 + 100 + 50 + 10) << "one second out, half a second in";
}

TEST(GameWonScreen, ZFadesOutForTwoSecondsToTheStartUpScene) {
  PlayGame game(GAME_WON);
  game.steps(5);
  game.tap(SDLK_z);
  EXPECT_EQ(switchInProgress(game), "fade-out 2 #000000 -> fade-in 0.5 #000000 to 44");
  game.steps(150);
  EXPECT_EQ(game.sceneId(), GAME_WON) << "still fading out after 1.5 s";
  game.tap(SDLK_SPACE);
  EXPECT_EQ(switchInProgress(game), "fade-out 2 #000000 -> fade-in 0.5 #000000 to 44");
  ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == START_UP; }, 100));
}

}  // namespace
