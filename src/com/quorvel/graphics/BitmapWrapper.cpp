/*
 * Keeps a bitmap's position in game units and turns it into pixels whenever something changes. The
 * two position setters store their value and recompute one coordinate, setOrigin shifts the
 * wrapper and its image in opposite directions, and updatePosition rebuilds both coordinates from
 * the stored values, which is also the response to a scale change.
 */
#include "com/quorvel/graphics/BitmapWrapper.h"

#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::graphics {

// The anchor starts as the shared zero point, so give a wrapper its own anchor by replacing the
// pointer; writing to the point's coordinates would move the other wrappers that still hold it.
BitmapWrapper::BitmapWrapper(kit::BitmapPtr image) : img(std::move(image)), cacheParentAnchor(utils::Utils::s.zero) {
  if (img) addChild(img);
}

const kit::Point& BitmapWrapper::anchor() const {
  // A script may set the anchor to null: it then counts as the origin.
  static const kit::Point origin;
  return cacheParentAnchor ? *cacheParentAnchor : origin;
}

double BitmapWrapper::set_imgX(double v) {
  // With v 10, offsetX 5, SCALE 2 and an anchor x of 4, this gives (10 + 5) * 2 - 4 = 26.
  x = (v + offsetX) * settings::EngineSettings::s.SCALE - anchor().x;
  imgX_ = v;
  return v;
}

double BitmapWrapper::set_imgY(double v) {
  y = (v + offsetY) * settings::EngineSettings::s.SCALE - anchor().y;
  imgY_ = v;
  return v;
}

bool BitmapWrapper::set_smoothing(bool v) {
  if (img) img->smoothing = v;
  return v;
}

void BitmapWrapper::setOrigin(double ox, double oy) {
  const double scale = settings::EngineSettings::s.SCALE;
  // Uses the difference from the old offset, so it must run before offsetX and offsetY are
  // overwritten. Moving the origin from 0 to 8 at SCALE 2 shifts the wrapper by 16 and puts the
  // image at -16, so an unturned, unscaled picture stays where it was.
  x += (ox - offsetX) * scale;
  y += (oy - offsetY) * scale;
  offsetX = ox;
  offsetY = oy;
  if (img) {
    img->x = -ox * scale;
    img->y = -oy * scale;
  }
}

void BitmapWrapper::updatePosition() {
  const double scale = settings::EngineSettings::s.SCALE;
  x = (imgX_ + offsetX) * scale - anchor().x;
  y = (imgY_ + offsetY) * scale - anchor().y;
}

HELIX_DEFINE_CLASS(BitmapWrapper, "com.quorvel.graphics.BitmapWrapper", kit::Sprite) {
  using runtime::Dynamic;
  c.constructor<kit::BitmapPtr>()
      .readOnly("img", &BitmapWrapper::img)
      .field("offsetX", &BitmapWrapper::offsetX)
      .field("offsetY", &BitmapWrapper::offsetY)
      .field("cacheParentAnchor", &BitmapWrapper::cacheParentAnchor)
      .property(
          "imgX", [](BitmapWrapper& w) { return w.get_imgX(); },
          [](BitmapWrapper& w, const Dynamic& v) { w.set_imgX(v.toFloat()); })
      .property(
          "imgY", [](BitmapWrapper& w) { return w.get_imgY(); },
          [](BitmapWrapper& w, const Dynamic& v) { w.set_imgY(v.toFloat()); })
      .property(
          "smoothing", [](BitmapWrapper& w) { return w.get_smoothing(); },
          [](BitmapWrapper& w, const Dynamic& v) { w.set_smoothing(v.toBool()); })
      .method("set_imgX", &BitmapWrapper::set_imgX)
      .method("set_imgY", &BitmapWrapper::set_imgY)
      .method("get_imgX", &BitmapWrapper::get_imgX)
      .method("get_imgY", &BitmapWrapper::get_imgY)
      .method("set_smoothing", &BitmapWrapper::set_smoothing)
      .method("get_smoothing", &BitmapWrapper::get_smoothing)
      .method("setOrigin", &BitmapWrapper::setOrigin)
      .method("updatePosition", &BitmapWrapper::updatePosition)
      .method("updateScale", &BitmapWrapper::updateScale);
}

}  // namespace quorvel::graphics
