// Level "Phase 2-1" (scene 9) as a player meets it: the heads-up display,
// the spawn ticks at the corners, six catches that win the level and lead
// on to scene 66, the pause, and every placed actor starting its script.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <set>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/display/BitmapData.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"
#include "support/GoldenImage.h"

namespace {

using play::PlayGame;
using play::levels::catchGenome;
using play::levels::levelScript;
using play::levels::soundPlaying;

constexpr int SCENE = 9;
constexpr int WIDTH = 1024;
constexpr int HUD_ROWS = 45;

double textWidth(const std::string& text) {
  auto font = quorvel::api::ScriptScenes::getFont(155);
  return font && font->font ? font->font->getTextWidth(text, font->letterSpacing) : 0;
}

// Every seventh pixel of the playfield below the heads-up display (which is
// drawn over the shade).
void forEachSample(const std::function<void(int, int)>& visit) {
  for (int y = HUD_ROWS; y < 520; y += 7)
    for (int x = 0; x < WIDTH; x += 7) visit(x, y);
}

double meanGreen(const kit::BitmapData& frame) {
  double sum = 0;
  int n = 0;
  forEachSample([&](int x, int y) { sum += (frame.getPixel32(x, y) >> 8) & 0xFF, ++n; });
  return sum / n;
}

std::shared_ptr<kit::BitmapData> hudStrip(const kit::BitmapData& frame) {
  auto strip = std::make_shared<kit::BitmapData>(WIDTH, HUD_ROWS, false, 0xFF000000u);
  for (int y = 0; y < HUD_ROWS; ++y)
    for (int x = 0; x < WIDTH; ++x) strip->setPixel32(x, y, frame.getPixel32(x, y));
  return strip;
}

TEST(PhaseTwoOne, TheHeadsUpDisplayShowsLivesPhaseAndCountWhereTheyBelong) {
  PlayGame game(SCENE);
  game.steps(5);
  const auto withHud = game.frameImage();
  ASSERT_NE(withHud, nullptr);
  EXPECT_TRUE(testing_support::matchesGolden(*hudStrip(*withHud),
                                             HELIX_SOURCE_DIR "/tests/fixtures/golden/level-9-hud.png", {24, 150}));

  // What the display itself draws: the frame without it differs only there.
  levelScript(game, SCENE)->wrapper.lock()->enabled = false;
  game.steps(1);
  const auto without = game.frameImage();
  using play::levels::differingBox;
  const double lives = textWidth("6"), label = textWidth("Phase 2-1"), count = textWidth("0"), goal = textWidth("/ 6");
  ASSERT_GT(lives * label * count * goal, 0) << "font 155 measures the texts";

  const auto livesBox = differingBox(*withHud, *without, 0, 0, 300, HUD_ROWS);
  ASSERT_FALSE(livesBox.empty()) << "the lives are drawn";
  EXPECT_GE(livesBox.x0, 45);
  EXPECT_LE(livesBox.x1, 45 + lives);
  EXPECT_GE(livesBox.y0, 10);

  const auto labelBox = differingBox(*withHud, *without, 300, 0, 724, HUD_ROWS);
  ASSERT_FALSE(labelBox.empty()) << "the phase label is drawn";
  EXPECT_NEAR((labelBox.x0 + labelBox.x1) / 2.0, WIDTH / 2.0, 3) << "centred";
  EXPECT_GE(labelBox.x0, WIDTH / 2.0 - label / 2);
  EXPECT_LE(labelBox.x1, WIDTH / 2.0 + label / 2);

  const double goalLeft = WIDTH - (goal + 20), countLeft = WIDTH - (count + goal + 25);
  const auto countBox = differingBox(*withHud, *without, 724, 0, static_cast<int>(countLeft + count), HUD_ROWS);
  const auto goalBox = differingBox(*withHud, *without, static_cast<int>(goalLeft), 0, WIDTH, HUD_ROWS);
  ASSERT_FALSE(countBox.empty()) << "the count is drawn";
  ASSERT_FALSE(goalBox.empty()) << "the goal text is drawn";
  EXPECT_GE(countBox.x0, countLeft);
  EXPECT_LE(goalBox.x1, WIDTH - 20);
  EXPECT_TRUE(
      differingBox(*withHud, *without, static_cast<int>(countLeft + count), 0, static_cast<int>(goalLeft), HUD_ROWS)
          .empty())
      << "5 units of nothing between the count and the goal text";
}

TEST(PhaseTwoOne, EveryTwoPointTwoSecondsAMarkerAndAGenomeComeInAtACorner) {
  PlayGame game(SCENE);
  auto script = levelScript(game, SCENE);
  ASSERT_NE(script, nullptr);
  // The spacer array's path crosses the bottom corners, where it would
  // shove a genome off its spot, and the player would cut the genomes that
  // wander into it: both out of the way for this test.
  quorvel::api::ScriptActors::recycleActor(game.actor(20));
  quorvel::api::ScriptActors::recycleActor(game.actor(1));
  game.steps(215);
  EXPECT_TRUE(game.actorsOfType(96).empty()) << "nothing before the first tick";
  for (int tick = 1; tick <= 3; ++tick) {
    const auto genomesThen = game.actorsOfType(33);
    const size_t genomesBefore = genomesThen.size();
    const int start = game.stepsRun();
    ASSERT_TRUE(game.stepUntil([&] { return game.actorsOfType(33).size() > genomesBefore; }, 230)) << "tick " << tick;
    // The first tick comes in the step that ends 2.2 s of play; each
    // later one 2.2 s after the one before.
    if (tick == 1)
      EXPECT_NEAR(game.stepsRun(), 220, 1);
    else
      EXPECT_EQ(game.stepsRun() - start, 220) << "tick " << tick;
    ASSERT_EQ(game.actorsOfType(33).size(), genomesBefore + 1) << "tick " << tick;
    // The marker of the tick before has left by now (after 1.5 s).
    ASSERT_FALSE(game.actorsOfType(96).empty()) << "tick " << tick;
    const int corner = static_cast<int>(script->_16);
    ASSERT_GE(corner, 1);
    ASSERT_LE(corner, 4);
    const auto& spot = scripts::levels::SPAWN_CORNERS[size_t(corner) - 1];
    EXPECT_TRUE(game.traced(spot.name));
    bool markerThere = false;
    for (const auto& m : game.actorsOfType(96))
      markerThere = markerThere || (std::abs(m->getX() - spot.markerX) <= 1 && std::abs(m->getY() - spot.markerY) <= 1);
    EXPECT_TRUE(markerThere) << "the marker at the " << spot.name << " corner";
    // A genome set down outside the approach circle has already taken its
    // first 2-pixel step in. The new one is the one not there before (a
    // genome taken from the pool keeps its old id).
    play::ActorPtr newest;
    for (const auto& g : game.actorsOfType(33))
      if (std::find(genomesThen.begin(), genomesThen.end(), g) == genomesThen.end()) newest = g;
    ASSERT_NE(newest, nullptr) << spot.name;
    EXPECT_NEAR(newest->getX(), spot.genomeX, 2) << spot.name;
    EXPECT_NEAR(newest->getY(), spot.genomeY, 2) << spot.name;
    // A genome still near the corner would shove the next one set down
    // there when the corners repeat: the tick's genome leaves.
    quorvel::api::ScriptActors::recycleActor(newest);
  }
}

TEST(PhaseTwoOne, TheCornerMarkerLeavesAfterOneAndAHalfSeconds) {
  PlayGame game(SCENE);
  // The scene loads in the first step; its first spawn tick comes 2.2 s later.
  game.steps(221);
  ASSERT_EQ(game.actorsOfType(96).size(), 1u);
  const int madeAt = game.stepsRun();
  ASSERT_TRUE(game.stepUntil([&] { return game.actorsOfType(96).empty(); }, 200));
  EXPECT_NEAR(game.stepsRun() - madeAt, 150, 1) << "gone 1.5 s after it came";
}

TEST(PhaseTwoOne, SixCatchesWinTheLevelAndLeadToSceneSixtySix) {
  PlayGame game(SCENE);
  auto script = levelScript(game, SCENE);
  ASSERT_NE(script, nullptr);
  // Only the catches the test sets up: the genomes the level lets in would
  // wander into the player and count too.
  game.engine().setGameAttribute("Actors on Stage", runtime::Dynamic(100));
  game.steps(5);
  for (int n = 1; n <= 6; ++n) {
    ASSERT_GE(catchGenome(game, 33), 0) << "catch " << n;
    EXPECT_EQ(script->_ViralGenomeCount, n);
    EXPECT_TRUE(soundPlaying(game, 162)) << "the catch sound, catch " << n;
    auto light = game.actor(5);
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->flags.drawActor) << "the light shows, catch " << n;
    EXPECT_EQ(light->getAnimation(), "Light");
    if (n == 6) break;
    game.steps(72);
    EXPECT_FALSE(light->flags.drawActor) << "the light goes out 0.7 s later";
    EXPECT_EQ(light->getAnimation(), "Default");
  }
  game.steps(1);
  EXPECT_TRUE(script->_Win);
  EXPECT_EQ(game.attribute("Win"), runtime::Dynamic(true));
  const auto banners = game.actorsOfType(201);
  ASSERT_EQ(banners.size(), 1u) << "one banner";
  const auto banner = banners[0];
  EXPECT_NEAR(banner->getX() + banner->getWidth() / 2, WIDTH / 2.0, 1) << "centred";
  EXPECT_NEAR(banner->getY() + banner->getHeight() / 2, 260, 1) << "centred";
  EXPECT_TRUE(soundPlaying(game, 203)) << "the fanfare";
  game.steps(100);
  EXPECT_GT(banner->core.realScaleX, 1.0) << "the banner grows";
  EXPECT_LT(banner->core.realScaleX, 1.1);
  EXPECT_EQ(game.sceneId(), SCENE);
  EXPECT_FALSE(game.transitioning());
  game.steps(100);
  EXPECT_TRUE(game.transitioning()) << "the switch starts 2 s after the win";
  EXPECT_EQ(game.engine().scenes.sceneToEnter, 66);
  EXPECT_EQ(play::levels::describeTransition(game.engine().scenes.leave), "fade-out 1 #000000");
  EXPECT_EQ(play::levels::describeTransition(game.engine().scenes.enter), "fade-in 0.5 #000000");
  EXPECT_EQ(game.actorsOfType(201).size(), 1u) << "still one banner";
  EXPECT_TRUE(game.stepUntilScene(66, 300));

  EXPECT_EQ(game.hitCount("level%20start", "Level%20201%20start", 2), 1);
  EXPECT_EQ(game.hitCount("level%20complete", "Level%20201%20success"), 1);
  const std::string fixed =
      "v=1&t=event&tid=UA-5160835-07&cid=9e3f1b27-5d40-4c6b-a71e-03b2f6d95c18&ec=Vedad%20Azirorid";
  for (const auto& hit : game.hits()) {
    EXPECT_EQ(hit.rfind(fixed + "&ea=", 0), 0u) << hit;
    EXPECT_EQ(hit.substr(hit.size() - 16), "&ds=PC%20desktop") << hit;
  }
}

TEST(PhaseTwoOne, NextStartPausesUnderAHalfDarkShadeAndResumes) {
  PlayGame game(SCENE);
  game.steps(100);
  const auto playing = game.frameImage();
  game.tap(SDLK_SPACE);
  EXPECT_TRUE(quorvel::engine::Engine::isPaused());
  const auto paused = game.frameImage();
  EXPECT_NEAR(meanGreen(*paused) / meanGreen(*playing), 0.5, 0.03) << "the half-dark shade";
  // Every bright spot is half as bright (a moving actor may miss a few).
  int bright = 0, unlike = 0;
  forEachSample([&](int x, int y) {
    const int before = int((playing->getPixel32(x, y) >> 8) & 0xFF), now = int((paused->getPixel32(x, y) >> 8) & 0xFF);
    if (before < 80) return;
    ++bright;
    if (std::abs(now - before / 2) > 6) ++unlike;
  });
  EXPECT_GT(bright, 100);
  EXPECT_LT(unlike, bright / 50);

  // The spawn tick waits while paused.
  game.steps(300);
  EXPECT_TRUE(game.actorsOfType(33).empty());
  game.tap(SDLK_SPACE);
  EXPECT_FALSE(quorvel::engine::Engine::isPaused());
  EXPECT_NEAR(meanGreen(*game.frameImage()) / meanGreen(*playing), 1.0, 0.03) << "the shade is gone";
  game.steps(120);
  EXPECT_EQ(game.actorsOfType(33).size(), 1u) << "the first tick comes 2.2 s of play after the start";
}

TEST(PhaseTwoOne, EveryPlacedActorStartsItsScript) {
  PlayGame game(SCENE);
  std::set<int> placed;
  for (const auto& [id, value] : game.engine().actors.allActors.asIntMap().items)
    if (auto actor = value.isObject() ? std::dynamic_pointer_cast<quorvel::models::Actor>(value.asObject()) : nullptr)
      if (actor->core.typeID >= 0) placed.insert(actor->core.typeID);
  EXPECT_EQ(placed, (std::set<int>{40, 52, 206, 235, 237, 244})) << "the scene's placed actor types";
  const auto couldNotInit = [&game](const std::string& classname) {
    const std::string ending = " with " + classname;
    for (const auto& line : game.traceLines())
      if (line.find("Could not init") != std::string::npos && line.size() >= ending.size() &&
          line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
        return true;
    return false;
  };
  for (int type : placed)
    EXPECT_FALSE(couldNotInit("scripts.ActorEvents_" + std::to_string(type))) << "actor type " << type;
  EXPECT_FALSE(couldNotInit("scripts.Design_2_2_FaceMouse")) << "the player's mouse behaviour";
}

}  // namespace
