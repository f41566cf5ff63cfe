// FadeOutTransition and FadeInTransition: one full-screen colour shape on
// the transition layer whose opacity the tween kit takes from 0 to 1 (fade
// out: the colour covers the scene) or from 1 to 0 (fade in: the colour
// uncovers it). Neither draws per frame: the display list shows the shape.
//
// Depends on: Transition. Does not: read its direction (both set "in").
#pragma once

#include <cstdint>

#include "com/quorvel/graphics/transitions/Transition.h"

namespace quorvel::graphics::transitions {

// What the two fades share: the colour, the shape and its cleanup. Not a
// class of its own by name: each fade derives from Transition there.
class FadeTransition : public Transition {
 public:
  static constexpr int32_t DEFAULT_COLOR = static_cast<int32_t>(0xFF000000u);

  FadeTransition(double duration, int32_t color);

  int32_t color;  // RGB in the low 24 bits; the top byte has no effect
  kit::ShapePtr rect;

  void cleanup() override;

 protected:
  // Makes the colour shape at `alpha`, puts it on the layer and tweens its
  // opacity to `endAlpha`.
  void fade(double alpha, double endAlpha);
};

class FadeOutTransition : public FadeTransition {
  HELIX_CLASS(FadeOutTransition)
 public:
  using FadeTransition::FadeTransition;
  void start() override;
};

class FadeInTransition : public FadeTransition {
  HELIX_CLASS(FadeInTransition)
 public:
  using FadeTransition::FadeTransition;
  void start() override;
};

}  // namespace quorvel::graphics::transitions
