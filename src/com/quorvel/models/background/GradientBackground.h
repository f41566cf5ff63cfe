// GradientBackground: a vertical two-colour gradient over the whole screen,
// the top colour along the top edge blending into the bottom colour.
//
// Depends on: the resource base, the kit's vector graphics. Does not: load
// any graphics (it holds only its colours).
#pragma once

#include "com/quorvel/models/Background.h"
#include "com/quorvel/models/Resource.h"

namespace quorvel::models::background {

class GradientBackground : public Resource, public Background {
  HELIX_CLASS(GradientBackground)
 public:
  GradientBackground(int32_t topColor, int32_t bottomColor);

  void update() override {}
  // Clears the graphics and fills 0, 0, width, height; x and y do not enter.
  void draw(kit::Graphics& graphics, int32_t x, int32_t y, int32_t width, int32_t height) override;

  int32_t topColor;
  int32_t bottomColor;
};
using GradientBackgroundPtr = std::shared_ptr<GradientBackground>;

}  // namespace quorvel::models::background
