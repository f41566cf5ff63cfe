// Long plays of the levels as a person plays them, through the keys and the
// pointer: the bonus round for ten minutes, every level with a cap on what
// is on stage played by a slow catcher, and the player's actor pulled hard
// past the membrane. Beside them, situations set up on purpose that long
// plays run into: the player's actor shoved at the wall, an escaping phage
// that crosses the region's edge again. What a player would notice is
// checked: genomes that stop coming, a defender out of reach, a life lost
// twice for one escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/support/AutoPlayer.h"
#include "play/support/GameView.h"
#include "play/support/PlayGame.h"
#include "runtime/Dynamic.h"
#include "scripts/levels/LevelScene.h"
#include "scripts/levels/LevelValues.h"

namespace {

using play::ActorPtr;
using play::AutoPlayer;
using play::PlayGame;
using play::PlaySetup;
using play::PlayStyle;
using runtime::Dynamic;

constexpr int BONUS_ROUND = 56, PHASE_ONE_ONE = 0, RESULT = 1;
constexpr int STEPS_PER_SECOND = 1000 / PlayGame::STEP_MS;
constexpr double CENTRE_X = 512, CENTRE_Y = 260;
// The circle the player's actor is kept in.
constexpr double CELL_RADIUS = 198;

double number(const PlayGame& game, const char* attribute) { return game.attribute(attribute).toFloat(); }

double fromCentre(const ActorPtr& a) { return std::hypot(a->getXCenter() - CENTRE_X, a->getYCenter() - CENTRE_Y); }

PlayGame startIn(int scene, uint64_t seed) {
  PlaySetup setup;
  setup.firstScene = scene;
  setup.randomSeed = seed;
  return PlayGame(setup);
}

// Notes when a genome comes on stage (one not there a step before, a
// recycled one coming back included) and the longest wait for one.
class GenomeArrivals {
 public:
  explicit GenomeArrivals(int genomeType) : type_(genomeType) {}

  void look(int step) {
    std::set<const void*> now;
    for (const auto& g : play::view::actorsOfType(type_)) {
      now.insert(g.get());
      if (!present_.count(g.get())) {
        ++arrivals_;
        last_ = step;
      }
    }
    present_ = std::move(now);
    longest_ = std::max(longest_, step - last_);
  }
  int arrivals() const { return arrivals_; }
  // The longest stretch of steps without a new genome, up to the last look.
  int longestWait() const { return longest_; }

 private:
  int type_;
  std::set<const void*> present_;
  int arrivals_ = 0, last_ = 0, longest_ = 0;
};

TEST(LongPlay, TheBonusRoundKeepsSendingGenomesForTenMinutesAndEndsWithTheSummary) {
  PlayGame game = startIn(BONUS_ROUND, 5);
  PlayStyle style;
  style.bonusSeconds = 600;
  // Catches what it can, but not at once: genomes get to build parts.
  style.stepsBeforeCatch = 3 * STEPS_PER_SECOND;
  AutoPlayer player(game, style);
  GenomeArrivals arrivals(scripts::levels::levelValues(BONUS_ROUND).genomeType);

  const int playSteps = 600 * STEPS_PER_SECOND;
  while (game.stepsRun() < playSteps && game.sceneId() == BONUS_ROUND && number(game, "Lives") > 0) {
    player.act();
    game.steps(1);
    arrivals.look(game.stepsRun());
  }
  EXPECT_LT(arrivals.longestWait(), 15 * STEPS_PER_SECOND)
      << "genomes stopped coming; " << arrivals.arrivals() << " came, \"Actors on Stage\" is "
      << number(game, "Actors on Stage");
  auto round = play::levels::levelScript(game, BONUS_ROUND);
  ASSERT_NE(round, nullptr);
  const double caught = round->_ViralGenomeCount;
  EXPECT_GT(caught, 30) << "a player who catches keeps catching";

  // Let go, the phages escape until the lives run out, and the summary shows.
  ASSERT_TRUE(game.stepUntil(
      [&] {
        player.act();
        return game.sceneId() == RESULT && !game.transitioning();
      },
      600 * STEPS_PER_SECOND))
      << "lives left: " << number(game, "Lives");
  game.steps(2);
  EXPECT_GE(number(game, "Bonus Viral Counter"), caught);
  EXPECT_EQ(number(game, "Bonus Score"), number(game, "Bonus Round Counter") + number(game, "Bonus Viral Counter"));
}

// Every level whose spawn tick waits at the cap, played by a player who
// lets each genome work for a while before catching it: genomes go on
// coming until the level is won or lost.
class CappedLevel : public testing::TestWithParam<int> {};

TEST_P(CappedLevel, LongPlaySlowCatchingNeverWaitsHalfAMinuteForASpawn) {
  const int scene = GetParam();
  const auto& level = scripts::levels::levelValues(scene);
  ASSERT_TRUE(level.spawnCap.has_value());
  PlayGame game = startIn(scene, 11);
  PlayStyle style;
  style.stepsBeforeCatch = 6 * STEPS_PER_SECOND;
  AutoPlayer player(game, style);
  GenomeArrivals arrivals(level.genomeType);
  const int limit = 15 * 60 * STEPS_PER_SECOND;
  while (game.stepsRun() < limit && game.sceneId() == scene && !game.transitioning()) {
    player.act();
    game.steps(1);
    arrivals.look(game.stepsRun());
  }
  EXPECT_FALSE(game.sceneId() == scene && !game.transitioning()) << "no outcome in 15 minutes";
  EXPECT_LT(arrivals.longestWait(), 30 * STEPS_PER_SECOND)
      << arrivals.arrivals() << " genomes came; \"Actors on Stage\" is " << number(game, "Actors on Stage");
}

std::vector<int> cappedLevels() {
  std::vector<int> scenes;
  for (int scene : {0, 7, 8, 45, 9, 10, 11, 51, 14, 13, 15, 50, 52, 53, 54, 55})
    if (scripts::levels::levelValues(scene).spawnCap) scenes.push_back(scene);
  return scenes;
}

INSTANTIATE_TEST_SUITE_P(EveryCappedLevel, CappedLevel, testing::ValuesIn(cappedLevels()),
                         [](const testing::TestParamInfo<int>& info) { return "scene" + std::to_string(info.param); });

// The pointer takes hold of the player's actor, then sweeps past the cell's
// upper right edge and back to the middle, 0.15 s between moves, hovering
// or with the button held.
struct Pull {
  int scene;
  bool buttonHeld;
};

void PrintTo(const Pull& p, std::ostream* os) { *os << "scene " << p.scene << (p.buttonHeld ? " held" : " hover"); }

class PulledDefender : public testing::TestWithParam<Pull> {};

TEST_P(PulledDefender, LongPlayPulledPastTheMembraneItEndsInsideItsCell) {
  const Pull pull = GetParam();
  PlayGame game = startIn(pull.scene, 3);
  const auto& level = scripts::levels::levelValues(pull.scene);
  auto defender = game.actor(level.playerActor);
  ASSERT_TRUE(defender);
  game.steps(10);
  // Where a spacer goes round, the pull starts as it passes the upper left,
  // so that its touch does not stop the pull before the wall.
  if (level.dragStop) {
    const auto spacers = game.actorsOfType(level.dragStop->second);
    ASSERT_EQ(spacers.size(), 1u);
    const auto spacer = spacers[0];
    ASSERT_TRUE(game.stepUntil([&] { return spacer->getXCenter() < 470 && spacer->getYCenter() < 150; }, 1200));
  }

  // Into the cell, then onto the actor: it follows from now on.
  game.moveMouse(CENTRE_X - 100, CENTRE_Y);
  game.steps(5);
  game.moveMouse(defender->getXCenter(), defender->getYCenter());
  game.steps(5);
  ASSERT_TRUE(game.attribute("Drag Check").toBool()) << "took hold of it";
  ASSERT_TRUE(game.attribute("Mouse in Region").toBool());
  if (pull.buttonHeld) game.mouseDown(defender->getXCenter(), defender->getYCenter());
  game.steps(2);

  const double path[][2] = {{560, 200}, {620, 140}, {680, 90}, {740, 40}, {800, 20}};
  double farthest = 0;
  for (const auto& p : path) {
    game.moveMouse(p[0], p[1]);
    for (int i = 0; i < 15; ++i) {
      game.steps(1);
      farthest = std::max(farthest, fromCentre(defender));
    }
  }
  game.moveMouse(CENTRE_X, CENTRE_Y);
  if (pull.buttonHeld) game.mouseUp(CENTRE_X, CENTRE_Y);
  for (int i = 0; i < 3 * STEPS_PER_SECOND; ++i) {
    game.steps(1);
    farthest = std::max(farthest, fromCentre(defender));
  }
  ASSERT_EQ(game.sceneId(), pull.scene);
  EXPECT_TRUE(defender->isAlive());
  EXPECT_LT(fromCentre(defender), CELL_RADIUS) << "its centre is back inside the cell";
  // Led to the wall, its centre never crossed the membrane.
  EXPECT_GT(farthest, 150) << "the pull took it to the wall";
  EXPECT_LT(farthest, CELL_RADIUS) << "farthest from the cell's centre";
}

INSTANTIATE_TEST_SUITE_P(BonusRoundAndPhaseOneOne, PulledDefender,
                         testing::Values(Pull{BONUS_ROUND, false}, Pull{BONUS_ROUND, true}, Pull{PHASE_ONE_ONE, false},
                                         Pull{PHASE_ONE_ONE, true}),
                         [](const testing::TestParamInfo<Pull>& info) {
                           return "scene" + std::to_string(info.param.scene) +
                                  (info.param.buttonHeld ? "Held" : "Hovering");
                         });

// A shove (the spacer sweeping past, a genome it glided into) leaves the
// player's actor moving fast towards the wall, the pointer away.
class ShovedDefender : public testing::TestWithParam<int> {};

TEST_P(ShovedDefender, LongPlayShovedAtTheWallItStaysInItsCell) {
  const int scene = GetParam();
  PlayGame game = startIn(scene, 3);
  const int playerId = scripts::levels::levelValues(scene).playerActor;
  auto defender = game.actor(playerId);
  ASSERT_TRUE(defender);
  game.steps(10);
  double farthest = 0;
  for (const double speed : {10.0, 40.0, 120.0}) {
    defender->setXCenter(CENTRE_X + 100);
    defender->setYCenter(CENTRE_Y - 100);
    defender->setVelocity(-45, speed);
    for (int i = 0; i < 5 * STEPS_PER_SECOND; ++i) {
      game.steps(1);
      farthest = std::max(farthest, fromCentre(defender));
    }
    EXPECT_LT(fromCentre(defender), CELL_RADIUS) << "at speed " << speed;
  }
  // A hard shove may carry it out for a step, no farther than its own size.
  EXPECT_LT(farthest, CELL_RADIUS + 69) << "it never drifted off";
}

INSTANTIATE_TEST_SUITE_P(BonusRoundAndPhaseOneOne, ShovedDefender, testing::Values(BONUS_ROUND, PHASE_ONE_ONE),
                         [](const testing::TestParamInfo<int>& info) { return "scene" + std::to_string(info.param); });

// An assembled phage set down in the cell, standing still.
ActorPtr phageAt(double x, double y) {
  auto phage = quorvel::api::ScriptActors::createRecycledActor(quorvel::api::ScriptActors::getActorType(3), x, y,
                                                               quorvel::api::ScriptActors::BACK);
  phage->setVelocity(0, 0);
  return phage;
}

TEST(LongPlay, APhageThatLeavesTheRegionTwiceBeforeItIsGoneCostsOneLife) {
  PlayGame game = startIn(BONUS_ROUND, 9);
  game.steps(2);
  // Nothing else comes in or leaves meanwhile.
  game.engine().setGameAttribute("Actors on Stage", Dynamic(100));
  game.steps(1);
  auto phage = phageAt(CENTRE_X, CENTRE_Y);
  game.steps(2);
  const double lives = number(game, "Lives"), onStage = number(game, "Actors on Stage");

  // Out, back in as it drifts, and out again, within the 4 s it has left.
  for (int crossing = 0; crossing < 2; ++crossing) {
    phage->setVelocity(0, 0);
    phage->setXCenter(CENTRE_X + 300);
    game.steps(20);
    phage->setVelocity(0, 0);
    phage->setXCenter(CENTRE_X);
    game.steps(20);
  }
  phage->setVelocity(0, 0);
  phage->setXCenter(CENTRE_X + 300);
  game.steps(5);
  EXPECT_EQ(number(game, "Lives"), lives - 1) << "one escape, one life";
  game.seconds(4.5);
  EXPECT_FALSE(phage->isAlive()) << "recycled";
  EXPECT_EQ(number(game, "Actors on Stage"), onStage - 1) << "off the count once";

  // The same actor out of the pool is a new phage: its escape costs again.
  auto again = phageAt(CENTRE_X, CENTRE_Y);
  game.steps(2);
  again->setVelocity(0, 0);
  again->setXCenter(CENTRE_X + 300);
  game.steps(5);
  EXPECT_EQ(number(game, "Lives"), lives - 2) << "a second phage's escape";
}

}  // namespace
