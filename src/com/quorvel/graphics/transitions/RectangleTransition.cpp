/*
 * Keeps a begin and an end size for a centred window, chosen from the direction word in the
 * constructor, and lets the completion tween take `width` and `height` from one to the other. Each
 * `draw` rebuilds the shape from the current size: colour over the whole screen, then the freshly
 * rendered scene through the window. `start` has to come first, as it makes the image and the
 * graphics that `draw` needs.
 */
#include "com/quorvel/graphics/transitions/RectangleTransition.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

RectangleTransition::RectangleTransition(const std::string& direction, double duration, int32_t color)
    : Transition(duration), color(color) {
  this->direction = Dynamic(direction);
  const ScreenPixels screen = ScreenPixels::current();
  if (direction == IN) {
    endWidth = screen.intWidth;
    endHeight = screen.intHeight;
  } else if (direction == OUT) {
    beginWidth = screen.intWidth;
    beginHeight = screen.intHeight;
  } else {
    runtime::trace(Dynamic("Invalid transition direction: " + direction));
    complete = true;
  }
}

void RectangleTransition::start() {
  active = true;
  width = beginWidth;
  height = beginHeight;
  const ScreenPixels screen = ScreenPixels::current();
  rectangleImg = screenImage(screen);
  rect = std::make_shared<kit::Shape>();
  graphics = rect->graphics;
  // "in" covers the screen at once; "out" shows the scene until it draws.
  if (directionIs(IN)) {
    fillScreen(*graphics, color, screen.width, screen.height);
  }
  addToLayer(rect);
  // The tween is given `width` and `height` by name, so these strings must match the fields
  // registered with the class.
  tweenToEnd(Dynamic(self()), {{"width", Dynamic(endWidth)}, {"height", Dynamic(endHeight)}});
}

void RectangleTransition::draw(const Dynamic&) {
  if (!graphics || !rectangleImg) return;
  const ScreenPixels screen = ScreenPixels::current();
  graphics->clear();
  fillScreen(*graphics, color, screen.width, screen.height);
  renderScene(*rectangleImg);
  // Without a fill matrix the window shows the part of the scene under it.
  graphics->beginBitmapFill(rectangleImg);
  // Half of what the window leaves free goes on each side: on a screen 800 wide, a width of 200
  // starts at x 300 and a width of 201 at 299.5.
  graphics->drawRect((screen.width - width) * 0.5, (screen.height - height) * 0.5, width, height);
  graphics->endFill();
}

void RectangleTransition::cleanup() { removeFromLayer(rect); }

HELIX_DEFINE_CLASS(RectangleTransition, "com.quorvel.graphics.transitions.RectangleTransition", Transition) {
  c.constructor<std::string, double, int32_t>()
      .field("rectangleImg", &RectangleTransition::rectangleImg)
      .field("graphics", &RectangleTransition::graphics)
      .field("color", &RectangleTransition::color)
      .field("width", &RectangleTransition::width)
      .field("height", &RectangleTransition::height)
      .field("beginWidth", &RectangleTransition::beginWidth)
      .field("endWidth", &RectangleTransition::endWidth)
      .field("beginHeight", &RectangleTransition::beginHeight)
      .field("endHeight", &RectangleTransition::endHeight)
      .field("rect", &RectangleTransition::rect);
}

}  // namespace quorvel::graphics::transitions
