/*
 * Registers the colour transform's constructor and eight fields by name, and implements combining,
 * flat colouring and the identity test, which work on those fields directly.
 */
#include "kit/geom/ColorTransform.h"

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(ColorTransform, "kit.geom.ColorTransform", runtime::Object) {
  c.constructor<double, double, double, double, double, double, double, double>()
      .field("redMultiplier", &ColorTransform::redMultiplier)
      .field("greenMultiplier", &ColorTransform::greenMultiplier)
      .field("blueMultiplier", &ColorTransform::blueMultiplier)
      .field("alphaMultiplier", &ColorTransform::alphaMultiplier)
      .field("redOffset", &ColorTransform::redOffset)
      .field("greenOffset", &ColorTransform::greenOffset)
      .field("blueOffset", &ColorTransform::blueOffset)
      .field("alphaOffset", &ColorTransform::alphaOffset);
}

// Each channel becomes m * (mi * v + oi) + o. With multiplier 0.5 and offset 10 here, and 0.5 and
// 20 in the argument, the result is multiplier 0.25 and offset 20.
void ColorTransform::concat(const ColorTransform& in) {
  redOffset += redMultiplier * in.redOffset;
  greenOffset += greenMultiplier * in.greenOffset;
  blueOffset += blueMultiplier * in.blueOffset;
  alphaOffset += alphaMultiplier * in.alphaOffset;
  // The multipliers change last, because the offsets above need their old values.
  redMultiplier *= in.redMultiplier;
  greenMultiplier *= in.greenMultiplier;
  blueMultiplier *= in.blueMultiplier;
  alphaMultiplier *= in.alphaMultiplier;
}

// Alpha's multiplier and offset stay as they were. 0xFF8000 gives offsets 255, 128 and 0.
void ColorTransform::setColor(int32_t rgb) {
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
}

bool ColorTransform::isIdentity() const {
  return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 && redOffset == 0 &&
         greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

}  // namespace kit
