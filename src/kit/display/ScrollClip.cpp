/*
 * Works out how a scrolled object is drawn: a content matrix that brings the rectangle's corner to
 * the object's origin, and the box of device pixels it may cover. Both box edges go through one
 * rounding rule, so adjoining clips neither share a pixel nor leave a gap.
 */
#include "kit/display/ScrollClip.h"

#include <algorithm>
#include <cmath>

namespace kit {

PixelBox PixelBox::intersect(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

namespace {
// The first pixel whose centre lies at or after `edge`, kept within the
// box it may not leave (a NaN edge shows nothing).
int firstCentreAtOrAfter(double edge, int low, int high) {
  if (std::isnan(edge)) return high;
  // Pixel n has its centre at n + 0.5: an edge at 2.5 gives 2, one at 2.6 gives 3. As a right edge
  // the result is exclusive.
  const double first = std::ceil(edge - 0.5);
  return static_cast<int>(std::clamp(first, static_cast<double>(low), static_cast<double>(high)));
}
}  // namespace

ScrollClip scrollClip(const Rectangle& rect, const Matrix& matrix, const PixelBox& within) {
  ScrollClip clip;
  clip.content = multiply(Matrix(1, 0, 0, 1, -rect.x, -rect.y), matrix);
  const double w = rect.width > 0 ? rect.width : 0, h = rect.height > 0 ? rect.height : 0;
  double xs[4], ys[4];
  matrix.apply(0, 0, xs[0], ys[0]);
  matrix.apply(w, 0, xs[1], ys[1]);
  matrix.apply(0, h, xs[2], ys[2]);
  matrix.apply(w, h, xs[3], ys[3]);
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  // One NaN or infinite term makes the whole sum non-finite, so a single test covers them all.
  if (!(w > 0) || !(h > 0) || !std::isfinite(rect.x + rect.y + minX + maxX + minY + maxY)) {
    clip.box = {within.x0, within.y0, within.x0, within.y0};
    return clip;
  }
  clip.box = {firstCentreAtOrAfter(minX, within.x0, within.x1), firstCentreAtOrAfter(minY, within.y0, within.y1),
              firstCentreAtOrAfter(maxX, within.x0, within.x1), firstCentreAtOrAfter(maxY, within.y0, within.y1)};
  return clip;
}

}  // namespace kit
