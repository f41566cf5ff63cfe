// ColorBackground: one colour over the whole screen, or nothing at all.
//
// Depends on: the resource base, the kit's vector graphics. Does not: load
// any graphics (it holds only its colour).
#pragma once

#include "com/quorvel/models/Background.h"
#include "com/quorvel/models/Resource.h"

namespace quorvel::models::background {

class ColorBackground : public Resource, public Background {
  HELIX_CLASS(ColorBackground)
 public:
  // Colour values with a meaning of their own.
  static constexpr int32_t WHITE = -1;
  static constexpr int32_t TRANSPARENT = -2;

  // `WHITE` is stored as 0xFFFFFF.
  explicit ColorBackground(int32_t bgColor);

  void update() override {}
  // A solid rectangle of 0, 0, width, height; `TRANSPARENT` leaves the
  // graphics untouched (not even cleared).
  void draw(kit::Graphics& graphics, int32_t x, int32_t y, int32_t width, int32_t height) override;

  int32_t bgColor;
};
using ColorBackgroundPtr = std::shared_ptr<ColorBackground>;

}  // namespace quorvel::models::background
