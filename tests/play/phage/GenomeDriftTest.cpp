// A viral genome set down at each corner where the levels let them in
// drifts towards the centre of the cell until it is inside, then wanders,
// taking a new one of eight directions every half second.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/phage/PhagePlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelValues.h"
#include "scripts/phage/ViralGenomes.h"

namespace {

using play::PlayGame;
using namespace play::phage;

constexpr int WANDER_STEPS = 50;

class GenomeFromCorner : public testing::TestWithParam<int> {};

TEST_P(GenomeFromCorner, DriftsInThenWandersChangingDirectionEveryHalfSecond) {
  const auto& corner = scripts::levels::SPAWN_CORNERS[size_t(GetParam())];
  // "Phase 2-2": its player reacts to another genome; here the player and
  // the parts, which the genome would bump into, are kept out of the way.
  PlayGame game(10);
  clearTheStage(game);
  game.engine().setGameAttribute("Win", runtime::Dynamic(true));
  quorvel::api::ScriptActors::recycleActor(game.actor(1));
  auto genome = setDown(33, corner.genomeX, corner.genomeY);
  auto script = genomeScript(genome);
  ASSERT_NE(script, nullptr) << corner.name;
  EXPECT_FALSE(script->_InRegion);
  EXPECT_NEAR(genome->core.realScaleX, 0.666, 1e-9) << "shrunk as it comes in";

  // Drifting in: never outwards, and inside before its first change of course.
  double last = distanceFromCentre(genome);
  for (int step = 1; step < WANDER_STEPS - 1; ++step) {
    game.steps(1);
    EXPECT_LE(distanceFromCentre(genome), last + 1e-9) << corner.name << " step " << step;
    last = distanceFromCentre(genome);
    EXPECT_EQ(speed(genome), 0) << corner.name << ": it does not wander before the first half second";
  }
  EXPECT_LT(distanceFromCentre(genome), 173) << corner.name;
  EXPECT_TRUE(script->_InRegion) << corner.name << ": all four corners inside";

  // Wandering: a course at speed 10 in one of eight directions, held for
  // whole half seconds.
  std::vector<int> changes;
  std::set<long> headings;
  double heading = 0;
  bool moving = false;
  for (int step = 0; step < 7 * WANDER_STEPS; ++step) {
    game.steps(1);
    if (speed(genome) == 0) continue;
    EXPECT_NEAR(speed(genome), 10, 1e-6) << corner.name;
    const double now = headingDegrees(genome);
    EXPECT_NEAR(std::remainder(now, 45), 0, 1e-6) << corner.name << ": " << now;
    if (!moving || std::abs(std::remainder(now - heading, 360)) > 1e-6) changes.push_back(game.stepsRun());
    headings.insert(std::lround(std::remainder(now, 360)));
    heading = now;
    moving = true;
  }
  ASSERT_FALSE(changes.empty()) << corner.name << " never wandered";
  for (size_t i = 1; i < changes.size(); ++i)
    EXPECT_EQ((changes[i] - changes[0]) % WANDER_STEPS, 0) << corner.name << ": a change between the half seconds";
  EXPECT_GE(headings.size(), 2u) << corner.name << ": seven draws of eight directions, all alike";
  EXPECT_LT(distanceFromCentre(genome), 173 + 12) << corner.name << ": wandering keeps it in the cell";
}

INSTANTIATE_TEST_SUITE_P(EveryCorner, GenomeFromCorner, testing::Values(0, 1, 2, 3));

}  // namespace
