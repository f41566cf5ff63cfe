// A genome inside the cell builds a head, a tail and tail fibres in turn;
// the tail joins the head, the fibres join them, and the phage they make
// flies off and out of the cell: the escape sound, a shake of the screen
// and a life lost. With the last life gone the screen fades to white and
// the result screen follows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "play/levels/LevelPlay.h"
#include "play/phage/PhagePlay.h"
#include "play/support/PlayGame.h"
#include "runtime/Dynamic.h"
#include "scripts/phage/ViralGenomes.h"

namespace {

using play::ActorPtr;
using play::PlayGame;
using namespace play::phage;
using runtime::Dynamic;

constexpr int HEAD = 15, TAIL = 19, FIBRES = 13, PARTIAL = 23, PHAGE = 3;

void moveOnto(const ActorPtr& mover, const ActorPtr& target) {
  mover->setXCenter(target->getXCenter());
  mover->setYCenter(target->getYCenter());
}

TEST(PhageLifeCycle, PartsComeInTurnJoinIntoAPhageThatEscapesAndCostsALife) {
  // "Phase 2-2": its player does not cut this genome, and stands aside.
  PlayGame game(10);
  clearTheStage(game);
  quorvel::api::ScriptActors::recycleActor(game.actor(1));
  game.engine().setGameAttribute("Lives", Dynamic(5));
  game.engine().setGameAttribute("Counter Variable", Dynamic(0));
  auto genome = setDown(33, 580, 139);
  auto genomeRules = genomeScript(genome);
  ASSERT_NE(genomeRules, nullptr);

  // The test holds the genome still and each part, once seen, apart from
  // the others, so that none touches another before the test joins them.
  struct Parked {
    ActorPtr part;
    double x, y;
  };
  std::vector<Parked> parked;
  const auto hold = [&] {
    genome->setVelocity(0, 0);
    for (const auto& p : parked) {
      p.part->setX(p.x);
      p.part->setY(p.y);
    }
  };
  ASSERT_TRUE(game.stepUntil([&] { return hold(), genomeRules->_InRegion; }, 5)) << "set down inside";

  // One part each 2.2 s, at the genome's centre, in the order head, tail, fibres.
  const int types[3] = {HEAD, TAIL, FIBRES};
  const double parks[3][2] = {{380, 300}, {450, 360}, {520, 380}};
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(game.stepUntil([&] { return hold(), !game.actorsOfType(types[n]).empty(); }, 225)) << "part " << n + 1;
    const auto part = game.actorsOfType(types[n]).back();
    EXPECT_NEAR(part->getX(), genome->getXCenter(), 3) << "at the genome, part " << n + 1;
    EXPECT_NEAR(part->getY(), genome->getYCenter(), 3) << "at the genome, part " << n + 1;
    EXPECT_EQ(game.attribute("Counter Variable").toFloat(), n + 1);
    for (int other = n + 1; other < 3; ++other)
      EXPECT_TRUE(game.actorsOfType(types[other]).empty()) << "part " << other + 1 << " before part " << n + 1;
    parked.push_back({part, parks[n][0], parks[n][1]});
  }
  ASSERT_EQ(game.actorsOfType(HEAD).size(), 1u);
  ASSERT_EQ(game.actorsOfType(TAIL).size(), 1u);

  // The tail touching the head makes a partial phage; fibres touching it, a phage.
  const auto head = parked[0].part, tail = parked[1].part, fibres = parked[2].part;
  parked.clear();
  const double onStage = game.attribute("Actors on Stage").toFloat();
  moveOnto(tail, head);
  ASSERT_TRUE(game.stepUntil([&] { return genome->setVelocity(0, 0), !game.actorsOfType(PARTIAL).empty(); }, 5))
      << "the tail joins the head";
  const auto partial = game.actorsOfType(PARTIAL).back();
  EXPECT_TRUE(game.actorsOfType(HEAD).empty());
  EXPECT_TRUE(game.actorsOfType(TAIL).empty());
  EXPECT_EQ(game.attribute("Actors on Stage").toFloat(), onStage - 1) << "two off, one on";
  moveOnto(fibres, partial);
  ASSERT_TRUE(game.stepUntil([&] { return genome->setVelocity(0, 0), !game.actorsOfType(PHAGE).empty(); }, 5))
      << "the fibres join the partial phage";
  const auto phage = game.actorsOfType(PHAGE).back();
  EXPECT_TRUE(game.actorsOfType(PARTIAL).empty());
  EXPECT_TRUE(game.actorsOfType(FIBRES).empty());
  // The genome goes on building parts, which would make phages of their own
  // and could escape first: only this phage may cost the life below.
  quorvel::api::ScriptActors::recycleActor(genome);
  for (const int type : {HEAD, TAIL, FIBRES, PARTIAL})
    for (const auto& part : game.actorsOfType(type)) quorvel::api::ScriptActors::recycleActor(part);
  ASSERT_EQ(game.actorsOfType(PHAGE).size(), 1u);
  game.steps(1);
  EXPECT_NEAR(speed(phage), 7, 1e-6) << "it flies off";
  EXPECT_NEAR(std::remainder(headingDegrees(phage), 45), 0, 1e-6);

  // Out of the cell.
  ASSERT_TRUE(game.stepUntil([&] { return game.attribute("Lives").toFloat() < 5; }, 1500)) << "it never escaped";
  EXPECT_EQ(game.attribute("Lives").toFloat(), 4);
  EXPECT_GT(distanceFromCentre(phage), 150) << "it left from the edge of the cell";
  EXPECT_TRUE(play::levels::soundPlaying(game, 104)) << "the escape sound";
  EXPECT_GT(game.engine().view.shakeTimer, 0) << "the screen shakes";
  EXPECT_EQ(phage->getAnimation(), "Escape");
}

TEST(PhageLifeCycle, AnEscapeWithTheLastLifeFadesToWhiteAndLoadsTheResultScreen) {
  PlayGame game(9);
  clearTheStage(game);
  game.engine().setGameAttribute("Lives", Dynamic(1));
  auto phage = setDown(PHAGE, 490, 230);
  ASSERT_TRUE(game.stepUntil([&] { return game.transitioning(); }, 1500)) << "no switch";
  EXPECT_EQ(game.attribute("Lives").toFloat(), 0);
  EXPECT_EQ(game.engine().scenes.sceneToEnter, 1);
  EXPECT_EQ(play::levels::describeTransition(game.engine().scenes.leave), "fade-out 0.1 #FFFFFF");
  EXPECT_EQ(play::levels::describeTransition(game.engine().scenes.enter), "fade-in 1 #FFFFFF");
  EXPECT_TRUE(game.stepUntilScene(1, 400));
}

}  // namespace
