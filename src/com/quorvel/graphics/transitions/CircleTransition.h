// CircleTransition: a full-screen colour with a centred circular window
// through which the live scene shows; the radius runs between 0 and half
// the screen diagonal ("in" grows it, "out" shrinks it) in whole device
// pixels.
//
// Depends on: Transition. Does not: complain about other direction words:
// with one, both radii are 0 and only the colour shows.
#pragma once

#include <cstdint>
#include <string>

#include "com/quorvel/graphics/transitions/Transition.h"

namespace quorvel::graphics::transitions {

class CircleTransition : public Transition {
  HELIX_CLASS(CircleTransition)
 public:
  static constexpr int32_t DEFAULT_COLOR = static_cast<int32_t>(0xFF000000u);

  CircleTransition(const std::string& direction, double duration, int32_t color = DEFAULT_COLOR);

  int32_t color;
  int32_t radius = 0;
  int32_t beginRadius = 0, endRadius = 0;
  kit::BitmapDataPtr circleImg;
  kit::ShapePtr s;

  void start() override;
  void draw(const runtime::Dynamic& graphics) override;
  void cleanup() override;
};

}  // namespace quorvel::graphics::transitions
