// RegularLayer: one layer of a scene's stack, a display sprite with an
// identifier, a name, a stacking order, scroll factors and an opacity. Each
// fixed step the engine hands every layer the camera position through
// `updatePosition`, and each kind places itself to scroll at its own rate.
//
// Depends on: the kit's display list. Does not: stack itself (the engine
// does) or move (the base's updatePosition does nothing).
#pragma once

#include <memory>
#include <string>

#include "kit/display/Bitmap.h"

namespace quorvel::models::scene::layers {

class RegularLayer : public kit::Sprite {
  HELIX_CLASS(RegularLayer)
 public:
  // `opacity` becomes the display alpha, `blendMode` the display blend mode.
  RegularLayer(int32_t ID, std::string name, int32_t order, double scrollFactorX, double scrollFactorY, double opacity,
               kit::BlendMode blendMode);

  // x, y: the camera's top-left corner in screen pixels; elapsed: the step
  // in milliseconds.
  virtual void updatePosition(double x, double y, double elapsed);

  int32_t ID;
  std::string layerName;
  // Index among the engine's stacked layers, 0 at the back.
  int32_t order;
  double scrollFactorX;
  double scrollFactorY;
  double opacity;
};
using RegularLayerPtr = std::shared_ptr<RegularLayer>;

}  // namespace quorvel::models::scene::layers
