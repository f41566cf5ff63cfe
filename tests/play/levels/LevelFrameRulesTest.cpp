// The level frame's rules that a test sets up on purpose, on level
// "Phase 2-1": what the goal check keeps doing after the win, what an
// escape costs, the spawn cap, the drag stop's timing and the region hover.
#include <gtest/gtest.h>

#include <optional>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::PlayGame;
using play::levels::catchGenome;
using play::levels::describeTransition;
using play::levels::levelScript;
using play::levels::soundPlaying;
using quorvel::api::ScriptActors;
using runtime::Dynamic;

// Names both the scene the game opens in and the number in its script's behaviour name, so every
// test here depends on that one scene's layout.
constexpr int LEVEL = 9;

// Writes straight into the engine's map, so the next step sees the value. An empty optional
// removes the key altogether instead of storing a null, which lets a case show how the level
// treats an attribute that is absent.
void setAttribute(PlayGame& game, const std::string& name, const std::optional<Dynamic>& value) {
  auto& map = game.engine().gameAttributes.asStringMap().items;
  if (value)
    map[name] = *value;
  else
    map.erase(name);
}

// The count is put at 5, one short of the goal, so a single real catch brings it to 6 and wins.
// Everything after that checks what a further catch must leave alone.
TEST(LevelFrame, AfterTheWinCatchesCountNothingAndTheBannerAndHitComeOnce) {
  PlayGame game(LEVEL);
  auto script = levelScript(game, LEVEL);
  ASSERT_NE(script, nullptr);
  script->_ViralGenomeCount = 5;
  game.steps(2);
  EXPECT_FALSE(script->_Win);
  ASSERT_GE(catchGenome(game, 33), 0);
  game.steps(1);
  ASSERT_TRUE(script->_Win) << "the sixth catch wins in the next step";
  const double winCount = script->_WinCount;
  // The win counter has to grow by more than 70 over these 80 steps, which proves it runs on each
  // step while leaving a few steps of slack. The wait also lets the light go out, or the later
  // check for no new light would prove nothing.
  game.steps(80);  // the catch light is out again
  EXPECT_GT(script->_WinCount, winCount + 70) << "the win is announced on every step";

  // A catch after the win: the sound, nothing else.
  auto light = game.actor(5);
  ASSERT_NE(light, nullptr);
  ASSERT_FALSE(light->flags.drawActor);
  ASSERT_GE(catchGenome(game, 33), 0) << "the touch is heard";
  EXPECT_TRUE(soundPlaying(game, 162));
  EXPECT_EQ(script->_ViralGenomeCount, 6);
  EXPECT_FALSE(light->flags.drawActor) << "no light after the win";
  EXPECT_EQ(game.actorsOfType(201).size(), 1u) << "one banner";
  EXPECT_EQ(game.hitCount("level%20complete", "Level%20201%20success", 2), 1);
  // With the success hit counted once above, this total leaves room for one other hit only, so a
  // second announcement of any kind would fail here.
  EXPECT_EQ(game.hits().size(), 2u);
}

// An actor of the escaping type made inside region 0 and then taken out of it.
quorvel::models::ActorPtr escapeOne(PlayGame& game) {
  auto escaping = ScriptActors::createRecycledActor(ScriptActors::getActorType(3), 480, 120, ScriptActors::FRONT);
  // The actor has to be known as inside the region before it is moved, because it is the crossing
  // that counts as an escape. The single step after the move is the one in which the level reacts,
  // so callers can check the effects as soon as this returns.
  game.steps(3);
  escaping->setX(20);
  escaping->setY(20);
  game.steps(1);
  return escaping;
}

// A play test is one game in one process: each case is a test of its own.
struct EscapeCase {
  const char* name;
  bool won;
  std::optional<Dynamic> livesBefore;
  // Its numeric kind matters as well as its value: an integer 3 becomes the float 2.0 when a life
  // is lost, but stays an integer when the win protects it.
  Dynamic livesAfter;
  bool toResultScreen;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class LevelEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(LevelEscape, CostsALifeUnlessWonAndTheLastLifeLeadsToTheResultScreen) {
  const EscapeCase& c = GetParam();
  {
    PlayGame game(LEVEL);
    auto script = levelScript(game, LEVEL);
    ASSERT_NE(script, nullptr);
    setAttribute(game, "Lives", c.livesBefore);
    // Meets the goal without a catch; the two steps below let the level notice it, so the win is
    // in force before the actor escapes.
    if (c.won) script->_ViralGenomeCount = 6;
    game.steps(2);
    ASSERT_EQ(script->_Win, c.won);
    escapeOne(game);
    EXPECT_TRUE(soundPlaying(game, 104)) << "the escape sound";
    EXPECT_EQ(game.attribute("Lives"), c.livesAfter);
    EXPECT_EQ(game.attribute("Lives").isInt(), c.livesAfter.isInt()) << "a life lost is stored as a number";
    // The life is already gone after the step of the escape; the switch to the result screen is
    // looked for one step later.
    game.steps(1);
    EXPECT_EQ(game.transitioning(), c.toResultScreen);
    if (c.toResultScreen) {
      EXPECT_EQ(game.engine().scenes.sceneToEnter, 1);
      EXPECT_EQ(describeTransition(game.engine().scenes.leave), "fade-out 0.1 #FFFFFF");
      EXPECT_EQ(describeTransition(game.engine().scenes.enter), "fade-in 1 #FFFFFF");
      EXPECT_TRUE(game.stepUntilScene(1, 300));
    }
  }
}

// One life goes to 0.0 and starts the switch, three go to 2.0 and play continues, and after the
// win three remain three.
INSTANTIATE_TEST_SUITE_P(LevelFrame, LevelEscape,
                         testing::Values(EscapeCase{"ThreeLives", false, Dynamic(3), Dynamic(2.0), false},
                                         EscapeCase{"TheLastLife", false, Dynamic(1), Dynamic(0.0), true},
                                         EscapeCase{"AfterTheWin", true, Dynamic(3), Dynamic(3), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A step is 10 ms, so the 4 s are 400 steps. The checks after the escape fall at 100 steps
// (shrunk), 398 (still on stage) and 401 (recycled), which brackets the moment closely.
TEST(LevelFrame, AnEscapeShakesShrinksAndRecyclesTheActorFourSecondsLater) {
  PlayGame game(LEVEL);
  // Far above the cap, so that no genome comes in and counts itself meanwhile.
  setAttribute(game, "Actors on Stage", Dynamic(100));
  auto escaped = escapeOne(game);
  EXPECT_GT(game.engine().view.shakeTimer, 0) << "the screen shakes";
  EXPECT_EQ(escaped->getAnimation(), "Escape");
  game.steps(100);
  EXPECT_NEAR(escaped->core.realScaleX, 0.6, 0.01) << "shrunk over 1 s";
  EXPECT_NEAR(escaped->core.realScaleY, 0.6, 0.01);
  EXPECT_EQ(game.engine().view.shakeTimer, 0) << "the shake is over";
  // Set afresh so that the count is exactly 100 for the rest of the wait, and the drop to 99 can
  // come only from the recycling.
  setAttribute(game, "Actors on Stage", Dynamic(100));
  game.steps(298);
  EXPECT_FALSE(escaped->recycled);
  EXPECT_EQ(game.attribute("Actors on Stage"), Dynamic(100));
  game.steps(3);
  EXPECT_TRUE(escaped->recycled) << "recycled 4 s after it left";
  EXPECT_EQ(game.attribute("Actors on Stage"), Dynamic(99));
}

// A missing attribute is treated like having no lives left: the switch to the result screen starts
// within two steps, without any escape.
TEST(LevelFrame, NoLivesAttributeMeansTheLevelIsLost) {
  PlayGame game(LEVEL);
  setAttribute(game, "Lives", std::nullopt);
  game.steps(2);
  EXPECT_TRUE(game.transitioning());
  EXPECT_EQ(game.engine().scenes.sceneToEnter, 1);
}

struct CapCase {
  const char* name;
  std::optional<Dynamic> onStage;
  size_t created;  // actors of each of the two types
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class LevelSpawnCap : public testing::TestWithParam<CapCase> {};

// This level's first spawn tick comes at about step 220. The attribute is written at step 210 and
// the actors are counted at step 230, so exactly one tick falls in between and sees the chosen
// value.
TEST_P(LevelSpawnCap, TheSpawnTickStopsAtSixteenActorsOnStage) {
  const CapCase& c = GetParam();
  {
    PlayGame game(LEVEL);
    game.steps(210);
    setAttribute(game, "Actors on Stage", c.onStage);
    game.steps(20);
    EXPECT_EQ(game.actorsOfType(33).size(), c.created);
    EXPECT_EQ(game.actorsOfType(96).size(), c.created);
  }
}

// Fifteen still lets one actor of each type in, while sixteen and above let in none, whether
// stored as an integer or a float. A missing count does not block the tick.
INSTANTIATE_TEST_SUITE_P(LevelFrame, LevelSpawnCap,
                         testing::Values(CapCase{"Fifteen", Dynamic(15), 1}, CapCase{"Sixteen", Dynamic(16), 0},
                                         CapCase{"MoreAsAFloat", Dynamic(17.0), 0},
                                         CapCase{"NoneCounted", std::nullopt, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragStopCase {
  const char* name;
  bool mouseOverPlayer;
  double alpha;
  // True in just one of the cases: dragging resumes when the mouse is over the player and the
  // player is fully opaque.
  bool dragAfter;
};

void PrintTo(const DragStopCase& c, std::ostream* os) { *os << c.name; }

class LevelDragStop : public testing::TestWithParam<DragStopCase> {};

TEST_P(LevelDragStop, HoldsThePlayerForATenthOfASecond) {
  const DragStopCase& c = GetParam();
  {
    PlayGame game(LEVEL);
    auto player = game.actor(1);
    auto orbiter = game.actor(20);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(orbiter, nullptr);
    // The touch depends on what kind of actor this is, so a change in the scene's numbering fails
    // here and not in a puzzling timeout below.
    ASSERT_EQ(orbiter->core.typeID, 52);
    if (c.mouseOverPlayer)
      game.moveMouse(player->getXCenter(), player->getYCenter());
    else
      game.moveMouse(900, 480);
    game.steps(2);
    player->alpha = c.alpha;
    // Set to true first, so that the touch clearing it can be observed.
    setAttribute(game, "Drag Check", Dynamic(true));
    orbiter->setXCenter(player->getXCenter());
    orbiter->setYCenter(player->getYCenter());
    ASSERT_TRUE(game.stepUntil([&] { return game.attribute("Move Check") == Dynamic(false); }, 5)) << "the touch";
    EXPECT_EQ(game.attribute("Drag Check"), Dynamic(false)) << "both cleared at once";
    // Taken away at once so that a continued touch cannot prolong the hold and blur its timing.
    orbiter->setX(40);
    orbiter->setY(440);
    // At 10 ms a step the hold lasts about 10 steps: after 8 it must still be in force, and after
    // 11 it must be over.
    game.steps(8);
    EXPECT_EQ(game.attribute("Move Check"), Dynamic(false)) << "held";
    game.steps(3);
    EXPECT_EQ(game.attribute("Move Check"), Dynamic(true)) << "given back 100 ms after the touch";
    EXPECT_EQ(game.attribute("Drag Check"), Dynamic(c.dragAfter));
  }
}

INSTANTIATE_TEST_SUITE_P(LevelFrame, LevelDragStop,
                         testing::Values(DragStopCase{"UnderTheMouseOpaque", true, 1.0, true},
                                         DragStopCase{"TheMouseElsewhere", false, 1.0, false},
                                         DragStopCase{"UnderTheMouseHalfFaded", true, 0.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFrame, TheMouseOverRegionZeroIsTold) {
  PlayGame game(LEVEL);
  game.moveMouse(900, 480);
  game.steps(2);
  // The value 42 is neither true nor false, so it survives only as long as the level writes
  // nothing; any write, even of an unchanged state, would replace it.
  setAttribute(game, "Mouse in Region", Dynamic(42));
  game.steps(2);
  EXPECT_EQ(game.attribute("Mouse in Region"), Dynamic(42)) << "staying outside tells nothing";
  game.moveMouse(512, 300);
  game.steps(2);
  EXPECT_EQ(game.attribute("Mouse in Region"), Dynamic(true)) << "entered";
  setAttribute(game, "Mouse in Region", Dynamic(42));
  game.steps(3);
  EXPECT_EQ(game.attribute("Mouse in Region"), Dynamic(42)) << "hovering tells nothing";
  game.moveMouse(900, 480);
  game.steps(2);
  EXPECT_EQ(game.attribute("Mouse in Region"), Dynamic(false)) << "left";
  // The mouse is outside by now, so this shows that the actor's presence in the region is tracked
  // apart from the pointer's.
  EXPECT_EQ(game.attribute("Velko in Region"), Dynamic(true)) << "the player's actor is inside";
}

}  // namespace
