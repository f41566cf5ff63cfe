#include "com/quorvel/graphics/transitions/PixelizeTransition.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

PixelizeTransition::PixelizeTransition(double duration, int32_t beginPixelSize, int32_t endPixelSize)
    : Transition(duration), pixelSize(beginPixelSize), beginPixelSize(beginPixelSize), endPixelSize(endPixelSize) {}

void PixelizeTransition::start() {
  active = true;
  rect = std::make_shared<kit::Shape>();
  graphics = rect->graphics;
  srcImg = screenImage(ScreenPixels::current());
  pixelRect = std::make_shared<kit::Rectangle>(0, 0, 0, 0);
  addToLayer(rect);
  tweenToEnd(Dynamic(self()), {{"pixelSize", Dynamic(endPixelSize)}});
}

void PixelizeTransition::draw(const Dynamic&) {
  // Cells of one pixel are the scene itself; cells below that cannot be
  // drawn (and would divide by zero): the shape keeps its last mosaic.
  if (pixelSize <= 1 || !graphics || !srcImg || !pixelRect) return;
  const ScreenPixels screen = ScreenPixels::current();
  graphics->clear();
  renderScene(*srcImg);
  const int32_t p = pixelSize;
  c = runtime::truncToInt(std::ceil(screen.width / p));
  r = runtime::truncToInt(std::ceil(screen.height / p));
  xOverflow = runtime::truncToInt(double(c) * p - screen.width);
  yOverflow = runtime::truncToInt(double(r) * p - screen.height);
  const double left = -xOverflow * 0.5, top = -yOverflow * 0.5;
  halfSize = runtime::truncToInt(p * 0.5);
  // Each cell is filled on its own with the colour of the scene image's
  // pixel at halfSize past its corner; one grid command says so for all of
  // them, so that the renderer samples the image where it lies, the texture.
  graphics->drawCells(srcImg, left, top, p, c, r, halfSize + left, halfSize + top);
  // Where the walk over the cells leaves the cell rectangle.
  pixelRect->setTo(left, top + double(r) * p, p, p);
}

void PixelizeTransition::cleanup() { removeFromLayer(rect); }

HELIX_DEFINE_CLASS(PixelizeTransition, "com.quorvel.graphics.transitions.PixelizeTransition", Transition) {
  c.constructor<double, int32_t, int32_t>()
      .field("pixelSize", &PixelizeTransition::pixelSize)
      .field("beginPixelSize", &PixelizeTransition::beginPixelSize)
      .field("endPixelSize", &PixelizeTransition::endPixelSize)
      .field("rect", &PixelizeTransition::rect)
      .field("graphics", &PixelizeTransition::graphics)
      .field("srcImg", &PixelizeTransition::srcImg)
      .field("c", &PixelizeTransition::c)
      .field("r", &PixelizeTransition::r)
      .field("xOverflow", &PixelizeTransition::xOverflow)
      .field("yOverflow", &PixelizeTransition::yOverflow)
      .field("pixelRect", &PixelizeTransition::pixelRect)
      .field("halfSize", &PixelizeTransition::halfSize);
}

}  // namespace quorvel::graphics::transitions
