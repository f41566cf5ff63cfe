/*
 * Fills the given area with one colour, or leaves it alone when transparent, and offers this to
 * the runtime by name.
 */
#include "com/quorvel/models/background/ColorBackground.h"

#include "com/quorvel/models/background/BackgroundMembers.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::background {

ColorBackground::ColorBackground(int32_t bgColor)
    : Resource(0, "Color Background", -1), bgColor(bgColor == WHITE ? 0xFFFFFF : bgColor) {}

// The position is ignored: 10, 20, 640, 480 still fills from 0, 0.
void ColorBackground::draw(kit::Graphics& graphics, int32_t, int32_t, int32_t width, int32_t height) {
  if (bgColor == TRANSPARENT) return;
  // Drops the previous fill, so repeated draws don't pile up.
  graphics.clear();
  graphics.beginFill(bgColor, 1);
  graphics.drawRect(0, 0, width, height);
  graphics.endFill();
}

HELIX_DEFINE_CLASS(ColorBackground, "com.quorvel.models.background.ColorBackground", Resource) {
  c.constructor<int32_t>()
      .field("bgColor", &ColorBackground::bgColor)
      .staticProperty("WHITE", [] { return WHITE; })
      .staticProperty("TRANSPARENT", [] { return TRANSPARENT; });
  describeBackground(c);
}

}  // namespace quorvel::models::background
