// BitmapWrapper: a sprite holding one bitmap that a script attached to an
// actor, a layer or the HUD. It keeps the image's position and origin in
// game units and always sits at (imgX + offsetX, imgY + offsetY) · SCALE
// minus its parent's anchor; the image sits at −offset · SCALE inside it,
// so turning or scaling the wrapper pivots about the origin.
//
// Depends on: the kit's display list, the engine settings (scale), Utils
// (the shared zero point). Does not: attach itself (the script API does).
#pragma once

#include <memory>

#include "com/quorvel/settings/ScaleMode.h"
#include "kit/display/Bitmap.h"
#include "kit/geom/Point.h"

namespace quorvel::graphics {

class BitmapWrapper : public kit::Sprite, public settings::EngineScaleUpdateListener {
  HELIX_CLASS(BitmapWrapper)
 public:
  explicit BitmapWrapper(kit::BitmapPtr img);

  double set_imgX(double v);
  double set_imgY(double v);
  double get_imgX() const { return imgX_; }
  double get_imgY() const { return imgY_; }
  bool set_smoothing(bool v);
  bool get_smoothing() const { return img && img->smoothing; }
  void setOrigin(double ox, double oy);
  void updatePosition();
  void updateScale() override { updatePosition(); }

  kit::BitmapPtr img;
  double offsetX = 0, offsetY = 0;
  kit::PointPtr cacheParentAnchor;

 private:
  const kit::Point& anchor() const;
  double imgX_ = 0, imgY_ = 0;
};
using BitmapWrapperPtr = std::shared_ptr<BitmapWrapper>;

}  // namespace quorvel::graphics
