/*
 * Gives an image a hitbox of its own size and takes part in the mask dispatch. The constructor and
 * setData both refuse a source that is not bitmap data, so the size is read from a real image.
 */
#include "com/quorvel/physics/collision/Pixelmask.h"

#include "kit/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics::collision {

namespace {
// A value that is no object and an object of another class end in the same error text.
std::shared_ptr<kit::BitmapData> imageOf(const runtime::Dynamic& source) {
  if (!source.isObject()) runtime::throwText(Pixelmask::INVALID);
  auto image = std::dynamic_pointer_cast<kit::BitmapData>(source.asObject());
  if (!image) runtime::throwText(Pixelmask::INVALID);
  return image;
}
}  // namespace

Pixelmask::Pixelmask(const runtime::Dynamic& source, int32_t x, int32_t y) : _data(imageOf(source)) {
  threshold = 1;
  _width = _data->width();
  _height = _data->height();
  _x = x;
  _y = y;
}

// Two pixel masks get their own test; for other classes the hitbox answers stand.
MaskTest Pixelmask::checkFor(const runtime::Class& other) const {
  if (&other == &Pixelmask::staticClass()) return MaskTest::Pixelmask;
  return Hitbox::checkFor(other);
}

std::shared_ptr<kit::BitmapData> Pixelmask::setData(std::shared_ptr<kit::BitmapData> image) {
  // Refused before the swap, so the old image and size survive a bad write.
  if (!image) runtime::throwText(INVALID);
  _data = std::move(image);
  _width = _data->width();
  _height = _data->height();
  update();
  return _data;
}

HELIX_DEFINE_CLASS(Pixelmask, "com.quorvel.models.collision.Pixelmask", Hitbox) {
  MaskScratch::describe(c);
  const auto dataSetter = [](Pixelmask& p, const runtime::Dynamic& v) {
    // Anything that is not an image becomes null here and meets setData's error.
    p.setData(std::dynamic_pointer_cast<kit::BitmapData>(v.isObject() ? v.asObject() : nullptr));
  };
  c.constructor<runtime::Dynamic, int32_t, int32_t>()
      .field("threshold", &Pixelmask::threshold)
      .property(
          "data", [](Pixelmask& p) { return p.data(); }, dataSetter)
      // The image behind `data`; written, it is checked and sized as `data` is.
      .property(
          "_data", [](Pixelmask& p) { return p.data(); }, dataSetter)
      .rawMethod("collidePixelmask", [](Pixelmask&, runtime::Args) { return false; });
}

}  // namespace quorvel::physics::collision
