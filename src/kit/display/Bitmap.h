// Bitmap: a display object that shows a BitmapData at its own origin, and
// Shape and Sprite: display objects with vector Graphics (a Sprite also holds
// children).
//
// Depends on: DisplayObject, BitmapData, Graphics. Does not: draw.
#pragma once

#include <memory>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/Graphics.h"

namespace kit {

class Bitmap : public DisplayObject {
  HELIX_CLASS(Bitmap)
 public:
  explicit Bitmap(BitmapDataPtr bitmapData = nullptr, bool smoothing = false)
      : bitmapData(std::move(bitmapData)), smoothing(smoothing) {}
  BitmapDataPtr bitmapData;
  bool smoothing;
  Rectangle localBounds() const override {
    return bitmapData ? Rectangle(0, 0, bitmapData->width(), bitmapData->height()) : Rectangle();
  }
};
using BitmapPtr = std::shared_ptr<Bitmap>;

class Shape : public DisplayObject {
  HELIX_CLASS(Shape)
 public:
  Shape() : graphics(std::make_shared<Graphics>()) {}
  GraphicsPtr graphics;
  Rectangle localBounds() const override { return graphics->bounds(); }
};
using ShapePtr = std::shared_ptr<Shape>;

class Sprite : public DisplayObjectContainer {
  HELIX_CLASS(Sprite)
 public:
  Sprite() : graphics(std::make_shared<Graphics>()) {}
  GraphicsPtr graphics;
  bool buttonMode = false;

 protected:
  Rectangle ownBounds() const override { return graphics->bounds(); }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace kit
