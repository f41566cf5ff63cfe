/*
 * Composes two screen-sized images into a third on every frame and shows that one as a bitmap
 * fill. `start` fills `oldBitmap` once; `draw` fills `newBitmap` anew each time and places both
 * through their matrices, which two tweens move by the same distance in the same time. The
 * constructor works out the offsets, so the direction is settled before `start`.
 */
#include "com/quorvel/graphics/transitions/SlideTransition.h"

#include "kit/gl/ImageDrawing.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

SlideTransition::SlideTransition(kit::SpritePtr sceneSpr, kit::ShapePtr sceneCol, double duration,
                                 const std::string& direction)
    : Transition(duration),
      sceneSpr(std::move(sceneSpr)),
      sceneCol(std::move(sceneCol)),
      oldSceneMatrix(std::make_shared<kit::Matrix>()),
      newSceneMatrix(std::make_shared<kit::Matrix>()) {
  const ScreenPixels screen = ScreenPixels::current();
  if (direction == SLIDE_UP) {
    // With a height of 600 the live scene starts at ty -600 and the photograph ends at ty 600.
    // Both offsets grow by 600, so the two images stay edge to edge all the way.
    newSceneMatrix->ty = -screen.height;
    ty = screen.height;
  } else if (direction == SLIDE_DOWN) {
    newSceneMatrix->ty = screen.height;
    ty = -screen.height;
  } else if (direction == SLIDE_LEFT) {
    newSceneMatrix->tx = -screen.width;
    tx = screen.width;
  } else if (direction == SLIDE_RIGHT) {
    newSceneMatrix->tx = screen.width;
    tx = -screen.width;
  } else {
    runtime::trace(Dynamic("Invalid slide direction: " + direction));
    complete = true;
  }
}

void SlideTransition::photograph(kit::BitmapData& image) const {
  // The background colour goes in first and the sprite over it, the same order `renderScene` uses
  // for the stage's own objects.
  kit::drawIntoImage(image, {sceneCol.get(), sceneSpr.get()});
}

void SlideTransition::start() {
  active = true;
  const ScreenPixels screen = ScreenPixels::current();
  oldBitmap = screenImage(screen);
  // Taken here and not in the constructor, so that the image holds the scene as it is when the
  // transition starts.
  photograph(*oldBitmap);
  newBitmap = screenImage(screen);
  drawBitmap = screenImage(screen);
  rect = std::make_shared<kit::Shape>();
  graphics = rect->graphics;
  // The shape covers the screen with the photograph at once, so the live scene below is not seen
  // before the first `draw`.
  graphics->beginBitmapFill(oldBitmap);
  graphics->drawRect(0, 0, screen.width, screen.height);
  graphics->endFill();
  addToLayer(rect);
  tweenToEnd(Dynamic(oldSceneMatrix), {{"tx", Dynamic(tx)}, {"ty", Dynamic(ty)}});
  // Both tweens end in `stop`. It only sets `complete`, so the second call changes nothing.
  tweenToEnd(Dynamic(newSceneMatrix), {{"tx", Dynamic(0.0)}, {"ty", Dynamic(0.0)}});
}

void SlideTransition::draw(const Dynamic&) {
  // Drawn only between start and cleanup; a script calling it earlier gets nothing.
  if (!graphics || !newBitmap || !drawBitmap || !oldBitmap) return;
  const ScreenPixels screen = ScreenPixels::current();
  graphics->clear();
  photograph(*newBitmap);
  // `drawBitmap` still holds the last frame here; the two images are painted over it.
  kit::drawIntoImage(*drawBitmap, *newBitmap, newSceneMatrix.get());
  kit::drawIntoImage(*drawBitmap, *oldBitmap, oldSceneMatrix.get());
  graphics->beginBitmapFill(drawBitmap);
  graphics->drawRect(0, 0, screen.width, screen.height);
  graphics->endFill();
}

void SlideTransition::cleanup() {
  sceneSpr = nullptr;
  removeFromLayer(rect);
}

HELIX_DEFINE_CLASS(SlideTransition, "com.quorvel.graphics.transitions.SlideTransition", Transition) {
  // The scene matrices are made with the transition and tweened untested.
  c.constructor<kit::SpritePtr, kit::ShapePtr, double, std::string>()
      .staticProperty("SLIDE_UP", [] { return SLIDE_UP; })
      .staticProperty("SLIDE_DOWN", [] { return SLIDE_DOWN; })
      .staticProperty("SLIDE_LEFT", [] { return SLIDE_LEFT; })
      .staticProperty("SLIDE_RIGHT", [] { return SLIDE_RIGHT; })
      .field("sceneSpr", &SlideTransition::sceneSpr)
      .field("sceneCol", &SlideTransition::sceneCol)
      .field("oldBitmap", &SlideTransition::oldBitmap)
      .field("newBitmap", &SlideTransition::newBitmap)
      .field("drawBitmap", &SlideTransition::drawBitmap)
      .field("graphics", &SlideTransition::graphics)
      .nonNullField("oldSceneMatrix", &SlideTransition::oldSceneMatrix)
      .nonNullField("newSceneMatrix", &SlideTransition::newSceneMatrix)
      .field("tx", &SlideTransition::tx)
      .field("ty", &SlideTransition::ty)
      .field("rect", &SlideTransition::rect);
}

}  // namespace quorvel::graphics::transitions
