/*
 * Registers the three display classes with the runtime: `graphics` can be read but not assigned,
 * while `bitmapData`, `smoothing` and `buttonMode` are registered as plain fields.
 */
#include "kit/display/Bitmap.h"

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(Bitmap, "kit.display.Bitmap", DisplayObject) {
  c.constructor<BitmapDataPtr, bool>().field("bitmapData", &Bitmap::bitmapData).field("smoothing", &Bitmap::smoothing);
}

HELIX_DEFINE_CLASS(Shape, "kit.display.Shape", DisplayObject) {
  c.constructor<>().readOnly("graphics", &Shape::graphics);
}

HELIX_DEFINE_CLASS(Sprite, "kit.display.Sprite", DisplayObjectContainer) {
  c.constructor<>().readOnly("graphics", &Sprite::graphics).field("buttonMode", &Sprite::buttonMode);
}

}  // namespace kit
