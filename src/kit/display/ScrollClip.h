// ScrollClip: what a display object's scroll rectangle does to drawing, for
// both drawers. Its content at (x, y) is shown at the object's origin, and
// only the rectangle's width by height is shown. The shown part is clipped
// to whole device pixels by the pixel-centre rule every quad follows; a
// rotated object is clipped to the box around its turned rectangle.
//
// Depends on: Matrix, Rectangle. Does not: draw.
#pragma once

#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"

namespace kit {

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelBox intersect(const PixelBox& o) const;
};

struct ScrollClip {
  // The matrix the object's content is drawn with.
  Matrix content;
  // The device pixels it may cover, within `within`.
  PixelBox box;
};

// `matrix` takes the object's space to the device's.
ScrollClip scrollClip(const Rectangle& rect, const Matrix& matrix, const PixelBox& within);

}  // namespace kit
