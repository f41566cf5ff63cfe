// The play harness itself, on the built game: it starts the real game at a
// chosen scene, runs exact 10 ms steps, feeds SDL input to the engine's
// controls and mouse, and hears the game's analytics hits.
#include <gtest/gtest.h>

#include "com/quorvel/api/ScriptWeb.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"
#include "kit/display/BitmapData.h"
#include "play/support/PlayGame.h"

namespace {

using quorvel::input::Input;

TEST(PlayHarness, StartsAtTheChosenSceneAndRunsExactSteps) {
  play::PlayGame game(9);
  EXPECT_EQ(game.sceneId(), 9);
  ASSERT_NE(game.actor(1), nullptr) << "the player's actor of the scene";
  const int64_t before = quorvel::engine::EngineLoop::loop.totalElapsedMilliseconds;
  game.steps(250);
  EXPECT_EQ(quorvel::engine::EngineLoop::loop.totalElapsedMilliseconds - before, 2500);
}

TEST(PlayHarness, KeysReachTheControlsAndTheMouseItsPosition) {
  play::PlayGame game(9);
  game.keyDown(SDLK_SPACE);
  game.steps(1);
  EXPECT_TRUE(Input::check("Next/Start"));
  game.steps(5);
  EXPECT_TRUE(Input::check("Next/Start"));
  game.keyUp(SDLK_SPACE);
  game.steps(1);
  EXPECT_FALSE(Input::check("Next/Start"));

  game.moveMouse(300, 200);
  game.steps(1);
  EXPECT_DOUBLE_EQ(Input::s.mouseX, 300);
  EXPECT_DOUBLE_EQ(Input::s.mouseY, 200);
}

TEST(PlayHarness, HearsTheHitsTheGameSends) {
  play::PlayGame game(9);
  // The level sends its own start hit; this one is the test's.
  quorvel::api::ScriptWeb::sendAnalyticsHit("harness%20check", "Hit%20from%20the%20test");
  game.steps(5);
  EXPECT_EQ(game.hitCount("harness%20check", "Hit%20from%20the%20test", 2), 1);
  EXPECT_EQ(game.hitCount("level%20complete", "Level%20201%20success"), 0);
}

TEST(PlayHarness, DrawsTheFrameOnDemand) {
  play::PlayGame game(9);
  game.steps(10);
  const auto image = game.frameImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 1024);
  EXPECT_EQ(image->height(), 520);
}

}  // namespace
