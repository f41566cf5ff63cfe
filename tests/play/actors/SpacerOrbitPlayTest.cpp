// The spacer array of every level that has one, watched for one whole turn
// of its orbit as it is drawn: it stays inside the cell, where the player's
// actor goes, lies along its course, and never covers the heads-up
// display's labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/display/BitmapData.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"
#include "scripts/levels/LevelScene.h"

namespace {

using play::ActorPtr;
using play::PlayGame;

constexpr double CENTRE_X = 512, CENTRE_Y = 260;
// The circle the player's actor is kept in, well inside the membrane.
constexpr double CELL_RADIUS = 198;
constexpr int WIDTH = 1024, HUD_ROWS = 60;
// One turn: 360 runs of the 30 ms task, three steps each, and a few more.
constexpr int ONE_TURN_STEPS = 360 * 3 + 6;

struct SpacerLevel {
  int scene;
  int spacerType;
};

void PrintTo(const SpacerLevel& l, std::ostream* os) { *os << "scene " << l.scene << ", spacer " << l.spacerType; }

// The four corners of the actor's frame where they are drawn on the screen.
std::array<kit::Point, 4> drawnCorners(const ActorPtr& a) {
  const auto& anim = a->core.currAnimation;
  const kit::Matrix m = anim->concatenatedMatrix();
  const double w = anim->localBounds().width, h = anim->localBounds().height;
  return {m.transformPoint(kit::Point(0, 0)), m.transformPoint(kit::Point(w, 0)), m.transformPoint(kit::Point(w, h)),
          m.transformPoint(kit::Point(0, h))};
}

// The longer of the frame's two sides, as drawn.
kit::Point longSide(const std::array<kit::Point, 4>& c) {
  const kit::Point a(c[1].x - c[0].x, c[1].y - c[0].y), b(c[3].x - c[0].x, c[3].y - c[0].y);
  return std::hypot(a.x, a.y) >= std::hypot(b.x, b.y) ? a : b;
}

double fromCentre(const kit::Point& p) { return std::hypot(p.x - CENTRE_X, p.y - CENTRE_Y); }

// The box of what the heads-up display draws: the frame with the level's
// script drawing it against the frame without.
play::levels::Box headsUpDisplayBox(PlayGame& game, int scene) {
  const auto withHud = game.frameImage();
  auto script = play::levels::levelScript(game, scene);
  if (!withHud || !script) return {};
  auto wrapper = script->wrapper.lock();
  if (!wrapper) return {};
  wrapper->enabled = false;
  game.steps(1);
  const auto without = game.frameImage();
  wrapper->enabled = true;
  return without ? play::levels::differingBox(*withHud, *without, 0, 0, WIDTH, HUD_ROWS) : play::levels::Box{};
}

class SpacerOrbit : public testing::TestWithParam<SpacerLevel> {};

TEST_P(SpacerOrbit, LongPlayOneTurnStaysInsideTheCellAlongItsCourseAndOffTheHeadsUpDisplay) {
  const SpacerLevel level = GetParam();
  // Seeded: a genome that spawns into the array's path knocks it sideways
  // for a step, which is play, not the array's course.
  play::PlaySetup setup;
  setup.firstScene = level.scene;
  setup.randomSeed = 1;
  PlayGame game(setup);
  game.steps(3);
  const auto hud = headsUpDisplayBox(game, level.scene);
  ASSERT_FALSE(hud.empty()) << "the heads-up display is drawn";
  const auto spacers = game.actorsOfType(level.spacerType);
  ASSERT_EQ(spacers.size(), 1u);
  const ActorPtr spacer = spacers[0];
  ASSERT_TRUE(spacer->core.currAnimation);

  double farthest = 0, highest = 1e9, leastAlong = 1;
  kit::Point lastMid;
  bool seen = false;
  double left = 1e9, right = -1e9;
  int firstOverHud = -1;
  for (int i = 0; i < ONE_TURN_STEPS; ++i) {
    game.steps(1);
    const auto corners = drawnCorners(spacer);
    double top = 1e9, x0 = 1e9, x1 = -1e9;
    for (const auto& c : corners) {
      farthest = std::max(farthest, fromCentre(c));
      top = std::min(top, c.y);
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
    }
    highest = std::min(highest, top);
    left = std::min(left, x0);
    right = std::max(right, x1);
    // Over the labels' columns, the array stays below their lowest row.
    if (firstOverHud < 0 && x1 >= hud.x0 && x0 <= hud.x1 && top <= hud.y1) firstOverHud = i;
    // Its long side runs along its course: the way its middle moved since
    // the last place it was seen at.
    const kit::Point side = longSide(corners);
    const kit::Point mid((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    if (seen && std::hypot(mid.x - lastMid.x, mid.y - lastMid.y) > 1) {
      const double mx = mid.x - lastMid.x, my = mid.y - lastMid.y;
      const double along = std::abs(side.x * mx + side.y * my) / (std::hypot(side.x, side.y) * std::hypot(mx, my));
      leastAlong = std::min(leastAlong, along);
    }
    if (!seen || std::hypot(mid.x - lastMid.x, mid.y - lastMid.y) > 1) lastMid = mid;
    seen = true;
  }
  EXPECT_LT(farthest, CELL_RADIUS) << "a corner of the spacer array left the cell";
  EXPECT_EQ(firstOverHud, -1) << "the step it first covered the labels (rows " << hud.y0 << " to " << hud.y1
                              << "); its highest point: " << highest;
  EXPECT_GT(leastAlong, 0.95) << "the cosine between its long side and its course";
  // It went round: across the cell's middle column, both ways.
  EXPECT_LT(left, CENTRE_X - 100);
  EXPECT_GT(right, CENTRE_X + 100);
}

// Each level with its spacer array, the type the level scene pairs with
// the player's actor.
INSTANTIATE_TEST_SUITE_P(EveryLevelWithASpacer, SpacerOrbit,
                         testing::Values(SpacerLevel{9, 52}, SpacerLevel{10, 128}, SpacerLevel{11, 130},
                                         SpacerLevel{51, 132}, SpacerLevel{14, 128}, SpacerLevel{13, 134},
                                         SpacerLevel{15, 130}, SpacerLevel{50, 132}, SpacerLevel{52, 132},
                                         SpacerLevel{53, 132}, SpacerLevel{54, 132}, SpacerLevel{55, 132},
                                         SpacerLevel{56, 132}),
                         [](const testing::TestParamInfo<SpacerLevel>& info) {
                           return "scene" + std::to_string(info.param.scene);
                         });

}  // namespace
