// Image backgrounds as the data describes them: frame durations, parallax
// factors and tiling, and for a scrolling one its velocity.
//
// Depends on: the resource base. Does not: load or draw frame images yet
// (the background layer's drawing adds loadGraphics and unloadGraphics).
#pragma once

#include <vector>

#include "com/quorvel/models/Resource.h"

namespace quorvel::models::scene {

class ImageBackground : public Resource {
  HELIX_CLASS(ImageBackground)
 public:
  ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations, double parallaxX,
                  double parallaxY, bool repeats)
      : Resource(ID, std::move(name), atlasID),
        durations(std::move(durations)),
        parallaxX(parallaxX),
        parallaxY(parallaxY),
        repeats(repeats) {}

  int32_t currFrame = 0;
  double currTime = 0;
  std::vector<int32_t> durations;
  double parallaxX;
  double parallaxY;
  bool repeats;
  bool repeated = false;
  bool graphicsLoaded = false;
};

class ScrollingBackground : public ImageBackground {
  HELIX_CLASS(ScrollingBackground)
 public:
  ScrollingBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations, double parallaxX,
                      double parallaxY, bool repeats, double xVelocity, double yVelocity)
      : ImageBackground(ID, atlasID, std::move(name), std::move(durations), parallaxX, parallaxY, repeats),
        xVelocity(xVelocity),
        yVelocity(yVelocity) {}
  double xVelocity;
  double yVelocity;
};

}  // namespace quorvel::models::scene
