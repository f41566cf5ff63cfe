// RectangleTransition: a full-screen colour with a centred window through
// which the live scene shows; the window grows from nothing to the whole
// screen ("in") or shrinks from the whole screen to nothing ("out"). The
// window's size is tweened in whole device pixels.
//
// Depends on: Transition. Does not: accept other direction words (it traces
// them and is complete at once).
#pragma once

#include <cstdint>
#include <string>

#include "com/quorvel/graphics/transitions/Transition.h"

namespace quorvel::graphics::transitions {

class RectangleTransition : public Transition {
  HELIX_CLASS(RectangleTransition)
 public:
  RectangleTransition(const std::string& direction, double duration, int32_t color);

  kit::BitmapDataPtr rectangleImg;
  kit::GraphicsPtr graphics;
  int32_t color;
  int32_t width = 0, height = 0;
  int32_t beginWidth = 0, endWidth = 0;
  int32_t beginHeight = 0, endHeight = 0;
  kit::ShapePtr rect;

  void start() override;
  void draw(const runtime::Dynamic& graphics) override;
  void cleanup() override;
};

}  // namespace quorvel::graphics::transitions
