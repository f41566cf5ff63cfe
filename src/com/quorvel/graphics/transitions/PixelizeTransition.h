// PixelizeTransition: the live scene as a mosaic of square cells, each
// filled with the colour of one pixel near its centre; the cell size runs
// from one whole number of device pixels to another. At cell size 1 it
// draws nothing new: the last mosaic (or nothing) stays and the scene shows
// through wherever the shape is empty.
//
// Depends on: Transition. Does not: average a cell's pixels.
#pragma once

#include <cstdint>

#include "com/quorvel/graphics/transitions/Transition.h"

namespace quorvel::graphics::transitions {

class PixelizeTransition : public Transition {
  HELIX_CLASS(PixelizeTransition)
 public:
  PixelizeTransition(double duration, int32_t beginPixelSize, int32_t endPixelSize);

  int32_t pixelSize;
  int32_t beginPixelSize, endPixelSize;
  kit::ShapePtr rect;
  kit::GraphicsPtr graphics;
  kit::BitmapDataPtr srcImg;
  int32_t c = 0, r = 0;                  // the last frame's columns and rows of cells
  int32_t xOverflow = 0, yOverflow = 0;  // how far that grid overhangs the screen in all
  kit::RectanglePtr pixelRect;
  int32_t halfSize = 0;

  void start() override;
  void draw(const runtime::Dynamic& graphics) override;
  void cleanup() override;
};

}  // namespace quorvel::graphics::transitions
