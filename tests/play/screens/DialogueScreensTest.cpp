// The dialogue after the first level, as a player meets it: the balloon
// fading in, the second speech at 4.5 s beside the speaker, the prompt at
// 7 s, and "Next/Start" on to "Phase 1-2"; and the other three dialogues'
// own timing and placing.
#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/models/actor/Actor.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;
using play::screens::arrive;
using play::screens::switchInProgress;

// Ids of actors placed in the scene; all four dialogue scenes, 65 to 68, are read through the same
// three.
constexpr int SPEAKER = 2, PROMPT = 3, BALLOON = 4;

// A step is 10 ms, and stepsRun counts from the game's construction, so here it reads as
// hundredths of a second since the scene began: 450 is 4.5 s.
TEST(DialogueScreens, TheFirstDialogueFadesInSpeaksAgainAndLeadsToPhaseOneTwo) {
  PlayGame game(65);
  auto speaker = game.actor(SPEAKER), prompt = game.actor(PROMPT), balloon = game.actor(BALLOON);
  ASSERT_TRUE(speaker && prompt && balloon);
  const std::string firstSpeech = speaker->getAnimation();
  EXPECT_NE(firstSpeech, "Speech 2") << "the scene data's first speech";
  EXPECT_NEAR(speaker->getX() + speaker->getWidth() / 2, 512, 1) << "the speaker centred";
  EXPECT_NEAR(prompt->getX() + prompt->getWidth(), 1024 - 20, 1) << "the prompt 20 px from the right edge";
  EXPECT_FALSE(prompt->flags.drawActor);

  // 26 steps put the balloon near 0.5; the next 30 bring the total to 56, past the end of the
  // half-second fade.
  game.steps(26);  // one step late, as a scene's first tween is
  EXPECT_NEAR(balloon->alpha, 0.5, 0.05) << "half faded in after a quarter second";
  game.steps(30);
  EXPECT_DOUBLE_EQ(balloon->alpha, 1.0);
  EXPECT_GT(speaker->core.realScaleX, 1.0) << "the speaker grows";

  // stepUntil stops on the step the speech changes, so the balloon's low alpha below is read at
  // that very moment.
  ASSERT_TRUE(game.stepUntil([&] { return speaker->getAnimation() == "Speech 2"; }, 500));
  EXPECT_NEAR(game.stepsRun(), 450, 2) << "the second speech at 4.5 s";
  EXPECT_EQ(balloon->getAnimation(), "Balloon 2");
  EXPECT_LT(balloon->alpha, 0.1) << "the balloon blinks out";
  // The balloon's left edge stands 360 px left of the speaker's right edge.
  EXPECT_NEAR(balloon->getX(), speaker->getX() + speaker->getWidth() - 360, 1);
  EXPECT_FALSE(prompt->flags.drawActor);

  ASSERT_TRUE(game.stepUntil([&] { return prompt->flags.drawActor; }, 300));
  EXPECT_NEAR(game.stepsRun(), 700, 2) << "the prompt at 7 s";

  game.tap(SDLK_SPACE);
  EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> circle-in 0.5 #000000 to 7");
  arrive(game, 7);
}

TEST(DialogueScreens, TheOtherDialoguesShowTheirSpeechAndPromptInTime) {
  struct Row {
    int scene;
    std::string speech, balloon;
    double promptMargin;
    int promptMs;
    int next;
  };
  // promptMs counts from the step the row's own scene loads, and next is the scene its key leads
  // to.
  const Row rows[] = {{66, "Speech 3", "Balloon 3", 20, 4000, 10},
                      {67, "Speech 4", "Balloon 4", 20, 7000, 13},
                      {68, "Speech 6", "Balloon 6", 25, 4000, 53}};
  // The game opens on the first row's scene, so only the later rows need the direct switch.
  PlayGame game(66);
  for (const Row& row : rows) {
    SCOPED_TRACE("scene " + std::to_string(row.scene));
    if (game.sceneId() != row.scene) {
      play::screens::switchFromTest(row.scene);
      ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == row.scene; }, 300));
    }
    // The step count runs on through all rows, so each row measures from its own start. This waits
    // for the scene id alone, not through arrive, to start counting at the load.
    const int start = game.stepsRun();
    auto speaker = game.actor(SPEAKER), prompt = game.actor(PROMPT), balloon = game.actor(BALLOON);
    ASSERT_TRUE(speaker && prompt && balloon);
    EXPECT_EQ(speaker->getAnimation(), row.speech);
    EXPECT_EQ(balloon->getAnimation(), row.balloon);
    EXPECT_NEAR(prompt->getX() + prompt->getWidth(), 1024 - row.promptMargin, 1);
    if (row.scene == 66) {
      EXPECT_NEAR(game.actor(5)->core.realScaleX, 1.0, 0.02) << "the big phage starts to grow";
    }
    // 800 steps are 8 s, room enough for the slowest prompt at 7 s.
    ASSERT_TRUE(game.stepUntil([&] { return prompt->flags.drawActor; }, 800));
    EXPECT_NEAR((game.stepsRun() - start) * 10, row.promptMs, 20);
    if (row.scene == 66) {
      EXPECT_GT(game.actor(5)->core.realScaleX, 1.2);
    }
    // By the time the prompt shows, "Speech 4" has given way to "Speech 5", and the balloon's left
    // edge is 40 px left of the speaker's middle.
    if (row.scene == 67) {
      EXPECT_EQ(speaker->getAnimation(), "Speech 5") << "the second speech came at 4.2 s";
      EXPECT_NEAR(balloon->getX(), speaker->getX() + speaker->getWidth() * 0.5 - 40, 1);
    }
    game.tap(SDLK_SPACE);
    EXPECT_EQ(switchInProgress(game), "fade-out 1 #000000 -> circle-in 0.5 #000000 to " + std::to_string(row.next));
    arrive(game, row.next);
  }
}

}  // namespace
