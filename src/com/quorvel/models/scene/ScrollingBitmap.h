// ScrollingBitmap: the display of a background layer whose background
// scrolls by itself or repeats: one copy of an image, or nine in a 3 × 3
// mosaic around the centre copy, moved each fixed step against the camera
// by parallax factors, by a constant velocity accumulated from step to
// step, or both. A nine-copy mosaic wraps, so an image already tiled to the
// screen size covers the screen wherever the camera is.
//
// Copies, as (column, row) offsets from image1 in copy sizes, added as
// children in this order: image1 (0,0), image2 (-1,0), image3 (+1,0),
// image4 (-1,-1), image5 (0,-1), image6 (+1,-1), image7 (-1,+1),
// image8 (0,+1), image9 (+1,+1).
//
// Depends on: the kit's display list, the engine settings (scale). Does
// not: allocate after construction; change frames (the layer gives the
// copies new images).
#pragma once

#include <array>
#include <memory>

#include "kit/display/Bitmap.h"

namespace quorvel::models::scene {

class ScrollingBitmap : public kit::Sprite {
  HELIX_CLASS(ScrollingBitmap)
 public:
  static constexpr int COPIES = 9;

  ScrollingBitmap(kit::BitmapDataPtr img, double xVelocity, double yVelocity, double parallaxX = 0,
                  double parallaxY = 0, int32_t backgroundID = 0, bool repeats = true);

  // One step with the camera at x, y (screen pixels); elapsed does not enter.
  void update(double x, double y, double elapsed);
  // Lays the copies out at (xPos, yPos), wrapping a repeating mosaic first.
  void resetPositions();
  void start() { running = true; }
  void stop() { running = false; }
  // Shows `copy` as image<index + 1> where the copy it replaces was: at its
  // position until the next layout, and at its place among the children. A
  // text error, and nothing changes, for a copy a single-copy display does
  // not have and for a Bitmap that is another copy already (a display
  // object is shown once).
  void replaceCopy(size_t index, const kit::BitmapPtr& copy);

  // image1 … image9 as images[0] … images[8]; only image1 when not repeating.
  std::array<kit::BitmapPtr, COPIES> images;
  const kit::BitmapPtr& image1() const { return images[0]; }

  double speed = 0;  // kept for scripts that read it
  double curStep = 0;
  bool running = true;
  bool parallax;
  bool scrolling;
  double cacheWidth;
  double cacheHeight;
  double xP = 0, yP = 0;      // accumulated scroll offset
  double xPos = 0, yPos = 0;  // where image1 goes
  double xVelocity;           // tenths of a pixel per step before scaling
  double yVelocity;
  double parallaxX;
  double parallaxY;
  int32_t backgroundID;
  bool repeats;
};
using ScrollingBitmapPtr = std::shared_ptr<ScrollingBitmap>;

}  // namespace quorvel::models::scene
