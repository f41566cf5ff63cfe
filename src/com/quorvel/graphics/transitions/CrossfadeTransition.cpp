/*
 * Copies the given sprite once into a screen-sized image, puts that image on the transition layer
 * as a bitmap-filled shape and hands the shape's alpha to the completion tween. After `start` no
 * code here runs until `cleanup` lets the references go.
 */
#include "com/quorvel/graphics/transitions/CrossfadeTransition.h"

#include "kit/gl/ImageDrawing.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

CrossfadeTransition::CrossfadeTransition(kit::SpritePtr oldImg, double duration)
    : Transition(duration), oldImg(std::move(oldImg)) {}

void CrossfadeTransition::start() {
  active = true;
  const ScreenPixels screen = ScreenPixels::current();
  bitmap = screenImage(screen);
  // Without a sprite the shape and its tween are still made, so the transition reaches `stop` in
  // the usual way.
  if (oldImg) kit::drawIntoImage(*bitmap, *oldImg);
  rect = std::make_shared<kit::Shape>();
  rect->graphics->beginBitmapFill(bitmap);
  rect->graphics->drawRect(0, 0, screen.width, screen.height);
  rect->graphics->endFill();
  addToLayer(rect);
  tweenToEnd(Dynamic(rect), {{"alpha", Dynamic(0.0)}});
}

void CrossfadeTransition::cleanup() {
  oldImg = nullptr;
  bitmap = nullptr;
  removeFromLayer(rect);
}

HELIX_DEFINE_CLASS(CrossfadeTransition, "com.quorvel.graphics.transitions.CrossfadeTransition", Transition) {
  c.constructor<kit::SpritePtr, double>()
      .field("oldImg", &CrossfadeTransition::oldImg)
      .field("bitmap", &CrossfadeTransition::bitmap)
      .field("rect", &CrossfadeTransition::rect);
}

}  // namespace quorvel::graphics::transitions
