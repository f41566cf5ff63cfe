// BubblesTransition: a grid of about `numBubbles` cells over the screen,
// one bubble at a random spot of each cell, all growing from radius 0 to
// the cell's diagonal. "out" draws coloured bubbles over the scene until
// the colour covers it; "in" starts from the colour and shows the live
// scene inside the growing bubbles; any other word draws nothing.
//
// The random spots come from a class-wide generator that tests can seed.
//
// Depends on: Transition. Does not: move its bubbles once placed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/quorvel/graphics/transitions/Transition.h"
#include "kit/geom/Point.h"

namespace quorvel::graphics::transitions {

class BubblesTransition : public Transition {
  HELIX_CLASS(BubblesTransition)
 public:
  static constexpr int32_t DEFAULT_COLOR = static_cast<int32_t>(0xFF000000u);

  BubblesTransition(const std::string& direction, double duration, int32_t numBubbles = 50,
                    int32_t color = DEFAULT_COLOR);

  int32_t color;
  int32_t numBubbles;
  double radius = 0;
  double beginRadius = 0, endRadius = 0;
  kit::ShapePtr rect;
  kit::GraphicsPtr graphics;
  kit::BitmapDataPtr drawBitmap;
  std::vector<kit::Point> bubblePositions;  // row by row, left to right
  int32_t screenWidth = 0, screenHeight = 0;

  void start() override;
  void draw(const runtime::Dynamic& graphics) override;
  void cleanup() override;

  // A uniform number in [0, 1) from the bubbles' generator.
  static double random();
  static void seedRandom(uint32_t seed);
};

}  // namespace quorvel::graphics::transitions
