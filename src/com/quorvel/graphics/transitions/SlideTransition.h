// SlideTransition: pushes a photograph of the scene, taken in `start`, off
// the screen by one screen width or height while the live scene, rendered
// every frame, slides in behind it from the opposite side. Two matrices
// place the two images; their offsets are tweened together.
//
// Depends on: Transition. Does not: move the scene's own display objects.
#pragma once

#include <string>

#include "com/quorvel/graphics/transitions/Transition.h"
#include "kit/geom/Matrix.h"

namespace quorvel::graphics::transitions {

class SlideTransition : public Transition {
  HELIX_CLASS(SlideTransition)
 public:
  static inline const std::string SLIDE_UP = "up";
  static inline const std::string SLIDE_DOWN = "down";
  static inline const std::string SLIDE_LEFT = "left";
  static inline const std::string SLIDE_RIGHT = "right";

  SlideTransition(kit::SpritePtr sceneSpr, kit::ShapePtr sceneCol, double duration, const std::string& direction);

  kit::SpritePtr sceneSpr;
  kit::ShapePtr sceneCol;
  kit::BitmapDataPtr oldBitmap, newBitmap, drawBitmap;
  kit::GraphicsPtr graphics;
  kit::MatrixPtr oldSceneMatrix, newSceneMatrix;
  double tx = 0, ty = 0;  // where the photograph ends, device pixels
  kit::ShapePtr rect;

  void start() override;
  void draw(const runtime::Dynamic& graphics) override;
  void cleanup() override;

 private:
  void photograph(kit::BitmapData& image) const;
};

}  // namespace quorvel::graphics::transitions
