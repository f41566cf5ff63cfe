// The actors of "Phase 2-1" played in the real game: the player's actor
// steered with the arrow keys and kept in the cell, the spacer array going
// round, the player's actor facing and following the mouse, and every
// script of theirs found, as are those of the pictures of other scenes.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/support/PlayGame.h"

namespace {

constexpr int LEVEL = 9;
constexpr double CENTRE_X = 512, CENTRE_Y = 260;

// How far the edge of the defender's disc (radius 30, what it touches
// with) reaches from the screen's centre.
double reach(const play::ActorPtr& a) {
  return std::hypot(a->getXCenter() - CENTRE_X, a->getYCenter() - CENTRE_Y) + 30;
}

TEST(LevelActorsPlay, HoldingRightMovesThePlayerRightFacingRightUntilLetGo) {
  play::PlayGame game(LEVEL);
  auto player = game.actor(1);
  ASSERT_TRUE(player);
  // The spacer array starts just below the player and would shove it.
  quorvel::api::ScriptActors::recycleActor(game.actor(20));
  const double x0 = player->getX(false), y0 = player->getY(false);
  game.keyDown(SDLK_RIGHT);
  game.steps(51);  // the first step reads the key
  game.keyUp(SDLK_RIGHT);
  game.steps(1);
  EXPECT_NEAR(player->getX(false) - x0, 100, 3) << "about 200 px/s for half a second";
  EXPECT_NEAR(player->getY(false), y0, 1);
  EXPECT_NEAR(player->getAngle(), M_PI / 2, 1e-3) << "facing right";
  const double stopped = player->getX(false);
  game.steps(50);
  EXPECT_NEAR(player->getX(false), stopped, 0.5) << "let go, it stays";
}

TEST(LevelActorsPlay, ThePlayerCannotLeaveTheCentralCircle) {
  play::PlayGame game(LEVEL);
  auto player = game.actor(1);
  ASSERT_TRUE(player);
  // The spacer array shoves what it passes, and the phages the level lets
  // in would stand in the way; here only the circle counts (the spawn tick
  // lets nothing in at the cap of 16).
  quorvel::api::ScriptActors::recycleActor(game.actor(20));
  game.engine().setGameAttribute("Actors on Stage", runtime::Dynamic(16));
  const struct {
    SDL_Keycode key;
    const char* name;
  } ways[] = {{SDLK_RIGHT, "right"}, {SDLK_UP, "up"}, {SDLK_LEFT, "left"}, {SDLK_DOWN, "down"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    game.keyDown(way.key);
    double farthest = 0;
    for (int i = 0; i < 300; ++i) {
      game.steps(1);
      farthest = std::max(farthest, reach(player));
    }
    game.keyUp(way.key);
    game.steps(1);
    // It goes out to the circle of radius 198 and no further than the step
    // or two of travel that the nudges take back.
    EXPECT_GT(farthest, 185);
    EXPECT_LT(farthest, 198 + 4);
  }
}

TEST(LevelActorsPlay, TheSpacerArrayGoesRoundOnceEveryTenPointEightSeconds) {
  play::PlayGame game(LEVEL);
  auto orbiter = game.actor(20);
  ASSERT_TRUE(orbiter);
  game.steps(10);
  const double x = orbiter->getX(false), y = orbiter->getY(false);
  game.seconds(5.4);
  EXPECT_NEAR(std::hypot(orbiter->getX(false) - x, orbiter->getY(false) - y), 2 * 133, 2) << "half round: across";
  game.seconds(5.4);
  EXPECT_NEAR(orbiter->getX(false), x, 0.5);
  EXPECT_NEAR(orbiter->getY(false), y, 0.5);
}

TEST(LevelActorsPlay, WithTheMouseOverThePlayerItFacesAndFollowsThePointer) {
  play::PlayGame game(LEVEL);
  auto player = game.actor(1);
  ASSERT_TRUE(player);
  quorvel::api::ScriptActors::recycleActor(game.actor(20));
  // The level scene keeps this true while the pointer is over its region.
  game.engine().setGameAttribute("Mouse in Region", runtime::Dynamic(true));
  game.moveMouse(player->getXCenter(), player->getYCenter());
  game.stepUntil([&] { return game.attribute("Drag Check").toBool(); }, 10);
  EXPECT_TRUE(game.attribute("Drag Check").toBool()) << "the pointer came over the actor";

  // The pointer 80 pixels above: the actor turns up and glides half way
  // to it over 0.18 s, again on every step.
  const double x0 = player->getXCenter(), y0 = player->getYCenter();
  game.moveMouse(x0, y0 - 80);
  game.steps(2);  // the pointer reaches the game's input a step after the event
  EXPECT_NEAR(std::remainder(player->getAngle(), 2 * M_PI), 0, 0.01) << "facing up, not 90 degrees off";
  game.steps(20);
  EXPECT_NEAR(player->getXCenter(), x0, 1);
  EXPECT_LT(player->getYCenter(), y0 - 20) << "it follows the pointer";

  // Re-aimed every step, the glides keep being followed: the actor settles
  // on a pointer that rests.
  const double restX = player->getXCenter() + 40, restY = player->getYCenter() + 60;
  game.moveMouse(restX, restY);
  game.steps(200);
  EXPECT_NEAR(player->getXCenter(), restX, 3) << "settled on the pointer";
  EXPECT_NEAR(player->getYCenter(), restY, 3);

  struct Case {
    double dx, dy;  // the pointer from the actor's centre
    double angle;   // the image points up unturned
  };
  const Case cases[] = {{80, 0, M_PI / 2}, {0, 80, M_PI}, {-80, 0, -M_PI / 2}, {60, -60, M_PI / 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    game.moveMouse(player->getXCenter() + c.dx, player->getYCenter() + c.dy);
    game.steps(2);
    // It glides on toward the last pointer meanwhile, which turns it a little.
    EXPECT_NEAR(std::remainder(player->getAngle() - c.angle, 2 * M_PI), 0, 0.1) << "facing the pointer";
  }
}

TEST(LevelActorsPlay, TheScriptsOfTheLevelsActorsAreFound) {
  play::PlayGame game(LEVEL);
  game.steps(5);
  for (const char* cls : {"scripts.ActorEvents_40", "scripts.ActorEvents_52", "scripts.ActorEvents_206",
                          "scripts.ActorEvents_244", "scripts.Design_2_2_FaceMouse"})
    EXPECT_FALSE(game.traced(std::string(" with ") + cls)) << cls;
}

TEST(LevelActorsPlay, ThePicturesOfTheOtherScenesFindTheirScriptsToo) {
  // Scenes and the script-less types they place.
  const struct {
    int scene;
    std::vector<int> types;
  } scenes[] = {
      {57, {163, 167, 169}},
      {41, {172, 174, 176}},
      {66, {186, 188, 190, 192}},
      {14, {136, 128, 208, 210, 221}},
      {1, {224, 226}},
      {69, {232, 240}},
      {43, {228}},
      {44, {252}},
  };
  play::PlayGame game(scenes[0].scene);
  for (const auto& s : scenes) {
    SCOPED_TRACE(s.scene);
    if (game.sceneId() != s.scene) {
      quorvel::api::ScriptScenes::switchScene(s.scene);
      // The start-up scene hands over to the title in the next frame: it is
      // looked at as soon as it is loaded.
      if (s.scene == 44)
        ASSERT_TRUE(game.stepUntil([&] { return game.sceneId() == 44; }, 200));
      else
        ASSERT_TRUE(game.stepUntilScene(s.scene, 200));
    }
    if (s.scene != 44) game.steps(2);
    for (int type : s.types) {
      EXPECT_FALSE(game.actorsOfType(type).empty()) << type;
      EXPECT_FALSE(game.traced(" with scripts.ActorEvents_" + std::to_string(type))) << type;
    }
  }
}

}  // namespace
