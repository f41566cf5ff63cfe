// SoftwareCompositor: draws display objects and images into a premultiplied
// ARGB buffer on the CPU, with affine transforms, colour chains, blend modes
// and a clip (scroll rectangles narrow it), sampling by pixel centre (nearest or bilinear) as the GL
// renderer does, so BitmapData::draw and the screen agree. It is what
// BitmapData::draw runs on.
//
// Depends on: the display list, BlendMode, ColorAffine. Does not: need GL.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/display/BlendMode.h"
#include "kit/display/ColorAffine.h"
#include "kit/geom/Matrix.h"

namespace kit {

class DisplayObject;

class SoftwareCompositor {
 public:
  // Draws into `target` (width by height premultiplied pixels), only inside
  // the clip [x0, x1) by [y0, y1) (already within the buffer).
  SoftwareCompositor(std::vector<uint32_t>& target, int width, int height, int x0, int y0, int x1, int y1);

  // `object` and its subtree, each object clipped to its scroll rectangle.
  // As the root of a draw, its own position, alpha, colour transform,
  // filters, visibility and scroll rectangle are not used.
  void drawObject(const DisplayObject& object, const Matrix& matrix, const ColorAffine& color, BlendMode mode,
                  bool root);
  // The part (sx, sy, sw, sh) of an image, stretched over the local
  // rectangle (lx, ly, lw, lh) and placed through `matrix`. Samples never
  // leave the whole-pixel area [bx0, bx1) by [by0, by1) of the image (a
  // tile's rectangle, so its neighbours on the sheet do not bleed in).
  struct Source {
    const uint32_t* pixels;
    int width, height;
    bool premultiplied;
    int bx0, by0, bx1, by1;
  };
  void drawImage(const Source& source, double sx, double sy, double sw, double sh, double lx, double ly, double lw,
                 double lh, const Matrix& matrix, const ColorAffine& color, BlendMode mode, bool smoothing);
  // The whole image over (lx, ly, width, height).
  void drawWhole(const uint32_t* pixels, int width, int height, bool premultiplied, double lx, double ly,
                 const Matrix& matrix, const ColorAffine& color, BlendMode mode, bool smoothing);

 private:
  // What the object itself draws and its children, with its matrix, colour
  // and mode already worked out.
  void drawContent(const DisplayObject& object, const Matrix& m, const ColorAffine& c, BlendMode mode);

  std::vector<uint32_t>& target_;
  int width_, height_;
  int x0_, y0_, x1_, y1_;
};

}  // namespace kit
