// ScrollingBackground: an image background that also scrolls by itself at a
// constant velocity; the background layer gives it a scrolling display.
//
// Depends on: ImageBackground. Does not: move anything itself (the
// scrolling bitmap that shows it does).
#pragma once

#include "com/quorvel/models/background/ImageBackground.h"

namespace quorvel::models::background {

class ScrollingBackground : public ImageBackground {
  HELIX_CLASS(ScrollingBackground)
 public:
  ScrollingBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations, double parallaxX,
                      double parallaxY, bool repeats, double xVelocity, double yVelocity);
  // Tenths of a pixel per fixed step before scaling.
  double xVelocity;
  double yVelocity;
};
using ScrollingBackgroundPtr = std::shared_ptr<ScrollingBackground>;

}  // namespace quorvel::models::background
