// The viral genomes on the real engine over the built game: the turn and
// the first steps by quarter of the screen, the centre line, the parts
// built by "Counter Variable", the late kind's proteins, the colours and
// cut animations, the count on stage, and a disabled genome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scripts/ScriptedGameFixture.h"
#include "scripts/phage/ViralGenomes.h"

namespace {

using runtime::Dynamic;
using scripts::phage::ViralGenome;
using scripts_testing::ActorPtr;

class ViralGenomesTest : public scripts_testing::ScriptedGameTest {
 protected:
  static constexpr double HALF_FRAME = 22;  // the genome frames are 44 by 44

  void SetUp() override {
    ScriptedGameTest::SetUp();
    // The player's actor stands at the centre, where it would cut or shove
    // the genomes set down there.
    quorvel::api::ScriptActors::recycleActor(quorvel::api::ScriptActors::getActor(1));
  }
  static ActorPtr genomeCentredAt(int typeId, double x, double y) {
    return create(typeId, x - HALF_FRAME, y - HALF_FRAME);
  }
  static std::shared_ptr<ViralGenome> rules(const ActorPtr& genome) {
    return scriptOf<ViralGenome>(genome, "ActorEvents_" + std::to_string(genome->core.typeID));
  }
  // The scripts of the defensive proteins on stage.
  static std::vector<std::shared_ptr<quorvel::behavior::Script>> proteinScripts() {
    std::vector<std::shared_ptr<quorvel::behavior::Script>> found;
    for (const auto& p : alive(ViralGenome::PROTEIN_TYPE)) found.push_back(scriptOf(p, "ActorEvents_198"));
    return found;
  }
};

TEST_F(ViralGenomesTest, TurnsByItsQuarterAndDriftsTowardsTheCentre) {
  struct Case {
    double x, y, angle, stepX, stepY;
  };
  // The screen is 1024 by 520: its centre is (512, 260).
  const Case cases[] = {
      {100, 100, 0.7853981633974251, +2, +2},
      {900, 100, -0.7853981633974251, -2, +2},
      {900, 450, 0.7853981633974251, -2, -2},
      {100, 450, -0.7853981633974251, +2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    auto genome = genomeCentredAt(33, c.x, c.y);
    ASSERT_TRUE(rules(genome));
    EXPECT_NEAR(genome->getAngle(), c.angle, scripts_testing::RADIAN);
    EXPECT_DOUBLE_EQ(genome->core.realScaleX, 0.666);
    step();
    const double x = genome->getXCenter(), y = genome->getYCenter();
    step();
    EXPECT_EQ(genome->getXCenter() - x, c.stepX);
    EXPECT_EQ(genome->getYCenter() - y, c.stepY);
    quorvel::api::ScriptActors::recycleActor(genome);
  }
}

TEST_F(ViralGenomesTest, OnTheMiddleColumnItComesDownAPixelAStepUntilWithinReach) {
  auto genome = genomeCentredAt(33, 512, 50);
  EXPECT_EQ(genome->getAngle(), 0) << "no quarter";
  // 38 steps down; it wanders from the first half second on.
  step(45);
  EXPECT_EQ(genome->getXCenter(), 512);
  EXPECT_EQ(genome->getYCenter(), 88) << "less than 173 from (512, 260)";
  step(3);
  EXPECT_EQ(genome->getYCenter(), 88);
}

TEST_F(ViralGenomesTest, OnTheMiddleRowItStepsDownFirstThenUp) {
  auto genome = genomeCentredAt(33, 100, 260);
  step();
  const double x = genome->getXCenter(), y = genome->getYCenter();
  EXPECT_EQ(y, 262) << "the middle row counts as above it";
  step();
  EXPECT_EQ(genome->getXCenter() - x, 2);
  EXPECT_EQ(genome->getYCenter() - y, -2);
}

TEST_F(ViralGenomesTest, EachPartsRunBuildsThePartTheCounterNames) {
  struct Case {
    Dynamic counter;
    int builds;  // 0: none
    double counterAfter;
  };
  const Case cases[] = {
      {Dynamic(), 15, 1}, {Dynamic(1), 19, 2}, {Dynamic(5), 13, 6}, {Dynamic(-1), 0, 0}, {Dynamic(0.5), 0, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter.toString());
    setAttribute("Counter Variable", c.counter);
    auto genome = genomeCentredAt(35, 512, 260);  // 2.1 s between runs
    const size_t before[3] = {countOf(15), countOf(19), countOf(13)};
    step(211);
    EXPECT_TRUE(rules(genome)->_InRegion);
    EXPECT_EQ(attribute("Counter Variable").toFloat(), c.counterAfter);
    const int types[3] = {15, 19, 13};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(countOf(types[i]) - before[i], types[i] == c.builds ? 1u : 0u) << "type " << types[i];
    quorvel::api::ScriptActors::recycleActor(genome);
    // A part left on stage would join the next case's part where the two
    // wander into each other.
    for (int type : types)
      for (const auto& part : alive(type)) quorvel::api::ScriptActors::recycleActor(part);
  }
}

TEST_F(ViralGenomesTest, NothingIsBuiltOnceTheLevelIsWon) {
  setAttribute("Win", Dynamic(true));
  setAttribute("Counter Variable", Dynamic(4));
  genomeCentredAt(35, 512, 260);
  step(450);
  EXPECT_EQ(countOf(15) + countOf(19) + countOf(13), 0u);
  EXPECT_EQ(attribute("Counter Variable").toFloat(), 4);
}

TEST_F(ViralGenomesTest, TheLateKindReleasesAProteinExactlyWhenItsDrawIsNoughtFromPhaseFour) {
  for (const int phase : {3, 4}) {
    SCOPED_TRACE(phase);
    setAttribute("Phase", Dynamic(phase));
    auto genome = genomeCentredAt(79, 512, 260);
    auto script = rules(genome);
    step(1);
    for (int run = 0; run < 12; ++run) {
      // Proteins leave again after 5 s, and the pool hands the same actor
      // out anew: a release shows as a protein with a script not seen
      // before (the scripts are held, so none is freed and its place
      // taken by a new one).
      const auto before = proteinScripts();
      const double counter = attribute("Counter Variable").toFloat();
      script->_Switcher = 9;
      step(250);
      bool released = false;
      for (const auto& p : proteinScripts())
        released = released || std::find(before.begin(), before.end(), p) == before.end();
      if (phase == 3) {
        EXPECT_FALSE(released);
        EXPECT_EQ(script->_Switcher, 9) << "not drawn before phase 4";
      } else {
        EXPECT_EQ(released, script->_Switcher == 0) << "run " << run;
      }
      EXPECT_EQ(attribute("Counter Variable").toFloat(), released ? counter : counter + 1) << "run " << run;
    }
    quorvel::api::ScriptActors::recycleActor(genome);
  }
}

TEST_F(ViralGenomesTest, ColouredKindsShowTheirDrawnColourAndItsCut) {
  struct Case {
    int type, player;
    std::vector<std::string> looks, cuts;
    const char* cutOfColourSeven;  // "" keeps the current animation
  };
  const Case cases[] = {
      {142, 136, {"Blue", "Red"}, {"CutB", "CutR"}, "CutR"},
      {144, 138, {"Orange", "Green"}, {"CutO", "CutG"}, "CutG"},
      {146, 140, {"Blue", "Red", "Orange"}, {"CutB", "CutR", "CutO"}, "CutO"},
      {79, 81, {"Blue", "Red", "Orange", "Green"}, {"CutB", "CutR", "CutO", "CutG"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (const bool outOfRange : {false, true}) {
      auto genome = genomeCentredAt(c.type, 300, 260);
      auto script = rules(genome);
      const int colour = static_cast<int>(script->_Colorr);
      ASSERT_GE(colour, 1);
      ASSERT_LE(colour, static_cast<int>(c.looks.size()));
      EXPECT_EQ(genome->getAnimation(), c.looks[size_t(colour) - 1]);
      if (outOfRange) script->_Colorr = 7;
      auto player = create(c.player, 0, 0);
      // Only a player of the genome's colour touches it.
      player->setAnimation(c.looks[size_t(colour) - 1]);
      player->setXCenter(genome->getXCenter());
      player->setYCenter(genome->getYCenter());
      step(2);
      const std::string expected = !outOfRange           ? c.cuts[size_t(colour) - 1]
                                   : *c.cutOfColourSeven ? c.cutOfColourSeven
                                                         : c.looks[size_t(colour) - 1];
      EXPECT_EQ(genome->getAnimation(), expected) << (outOfRange ? "colour 7" : "its colour");
      quorvel::api::ScriptActors::recycleActor(player);
      step(60);
      EXPECT_FALSE(genome->isAlive()) << "gone 0.5 s after the cut";
    }
  }
}

TEST_F(ViralGenomesTest, ThePlainKindsKeepTheirLookUntilCutAndOnlyTheirPlayerCutsThem) {
  auto genome = genomeCentredAt(37, 300, 260);
  EXPECT_EQ(genome->getAnimation(), "Default");
  auto stranger = create(40, 0, 0);  // the player of another level
  stranger->setXCenter(300);
  stranger->setYCenter(260);
  step(3);
  EXPECT_EQ(genome->getAnimation(), "Default") << "not its player";
  quorvel::api::ScriptActors::recycleActor(stranger);
  step(10);
  setAttribute("Actors on Stage", Dynamic(5));
  auto player = create(44, 0, 0);
  player->setXCenter(genome->getXCenter());
  player->setYCenter(genome->getYCenter());
  step(2);
  EXPECT_EQ(genome->getAnimation(), "Cut");
  step(72);
  EXPECT_TRUE(genome->isAlive());
  step(3);
  EXPECT_FALSE(genome->isAlive()) << "gone 0.75 s after the cut";
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 4);
}

TEST_F(ViralGenomesTest, WhereTheCutTakesAGenomeOffTheCount) {
  struct Case {
    int type, player;
    double uncounted;
  };
  const Case cases[] = {{33, 40, 1},   {35, 42, 1},   {17, 46, 1}, {142, 136, 1},
                        {144, 138, 1}, {146, 140, 1}, {79, 81, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto genome = genomeCentredAt(c.type, 300, 260);
    setAttribute("Actors on Stage", Dynamic(10));
    auto player = create(c.player, 0, 0);
    // A coloured genome touches only a player of its colour.
    if (player->drawing.animationMap.contains(genome->getAnimation())) player->setAnimation(genome->getAnimation());
    player->setXCenter(genome->getXCenter());
    player->setYCenter(genome->getYCenter());
    step(80);
    EXPECT_FALSE(genome->isAlive());
    // The player's actor itself adds nothing to the count.
    EXPECT_EQ(attribute("Actors on Stage").toFloat(), 10 - c.uncounted);
    quorvel::api::ScriptActors::recycleActor(player);
    step(2);
  }
}

TEST_F(ViralGenomesTest, TouchedAgainBeforeItGoesAGenomeComesOffTheCountOnce) {
  for (const auto& [type, playerType] : {std::pair{35, 42}, std::pair{33, 40}, std::pair{144, 138}}) {
    SCOPED_TRACE(type);
    auto genome = genomeCentredAt(type, 300, 260);
    setAttribute("Actors on Stage", Dynamic(10));
    auto player = create(playerType, 0, 0);
    if (player->drawing.animationMap.contains(genome->getAnimation())) player->setAnimation(genome->getAnimation());
    // Three touches, each a new contact, before the removal.
    for (int touch = 0; touch < 3; ++touch) {
      player->setXCenter(genome->getXCenter());
      player->setYCenter(genome->getYCenter());
      step(3);
      player->setXCenter(900);
      player->setYCenter(60);
      step(3);
    }
    step(80);
    EXPECT_FALSE(genome->isAlive());
    EXPECT_EQ(attribute("Actors on Stage").toFloat(), 9);
    quorvel::api::ScriptActors::recycleActor(player);
    step(2);
  }
}

TEST_F(ViralGenomesTest, DisabledItIsStillCountedColouredShrunkAndTurnedButDoesNothing) {
  setAttribute("Actors on Stage", Dynamic(2));
  auto genome = genomeCentredAt(142, 100, 100);
  genome->disableBehavior("ActorEvents_142");
  EXPECT_EQ(attribute("Actors on Stage").toFloat(), 3);
  EXPECT_NE(genome->getAnimation(), "Default");
  EXPECT_DOUBLE_EQ(genome->core.realScaleX, 0.666);
  EXPECT_NEAR(genome->getAngle(), 0.7853981633974251, scripts_testing::RADIAN);
  const double x = genome->getXCenter(), y = genome->getYCenter();
  step(300);
  EXPECT_EQ(genome->getXCenter(), x);
  EXPECT_EQ(genome->getYCenter(), y);
  EXPECT_EQ(countOf(15), 0u);
}

}  // namespace
