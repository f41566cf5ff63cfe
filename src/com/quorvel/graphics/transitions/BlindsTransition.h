// BlindsTransition: vertical stripes in equal slots across the screen.
// "out" widens them from nothing to the whole slot, covering the scene;
// "in" starts covered and narrows them to nothing towards the right edge of
// each slot. The scene shows between the stripes because the transition
// layer lies above it.
//
// Depends on: Transition. Does not: accept other direction words (it traces
// them and is complete at once).
#pragma once

#include <cstdint>
#include <string>

#include "com/quorvel/graphics/transitions/Transition.h"

namespace quorvel::graphics::transitions {

class BlindsTransition : public Transition {
  HELIX_CLASS(BlindsTransition)
 public:
  BlindsTransition(const std::string& direction, double duration, int32_t numBlinds, int32_t color);

  int32_t color;
  int32_t numBlinds;
  double blindWidth = 0;
  double beginBlindWidth = 0, endBlindWidth = 0;
  kit::RectanglePtr blindRect;
  kit::ShapePtr rect;
  kit::GraphicsPtr graphics;

  void start() override;
  void draw(const runtime::Dynamic& graphics) override;
  void cleanup() override;

 private:
  // The width of one slot; 0 without blinds.
  double slotWidth(double screenWidth) const { return numBlinds > 0 ? screenWidth / numBlinds : 0; }
};

}  // namespace quorvel::graphics::transitions
