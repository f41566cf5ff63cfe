// CrossfadeTransition: a photograph of a display object (the engine's main
// sprite, as the script API makes it), taken in `start`, shown on the
// transition layer and faded away by the tween kit. Used as the enter
// transition it dissolves the old scene's last frame into the new scene.
//
// Depends on: Transition. Does not: draw per frame.
#pragma once

#include "com/quorvel/graphics/transitions/Transition.h"

namespace quorvel::graphics::transitions {

class CrossfadeTransition : public Transition {
  HELIX_CLASS(CrossfadeTransition)
 public:
  CrossfadeTransition(kit::SpritePtr oldImg, double duration);

  kit::SpritePtr oldImg;
  kit::BitmapDataPtr bitmap;
  kit::ShapePtr rect;

  void start() override;
  void cleanup() override;
};

}  // namespace quorvel::graphics::transitions
