// ColorTransform: per-channel multipliers and offsets applied to a display
// object's colours (offsets in 0..255 units), combined down the display tree.
//
// Depends on: runtime. Does not: touch pixels itself (the renderer applies it).
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace kit {

class ColorTransform : public runtime::Object {
  HELIX_CLASS(ColorTransform)
 public:
  explicit ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                          double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
                          double blueOffset = 0, double alphaOffset = 0)
      : redMultiplier(redMultiplier),
        greenMultiplier(greenMultiplier),
        blueMultiplier(blueMultiplier),
        alphaMultiplier(alphaMultiplier),
        redOffset(redOffset),
        greenOffset(greenOffset),
        blueOffset(blueOffset),
        alphaOffset(alphaOffset) {}
  double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
  double redOffset, greenOffset, blueOffset, alphaOffset;

  // This transform applied after `inner` (inner's result goes through this).
  void concat(const ColorTransform& inner);
  // Sets the offsets from a 24-bit RGB colour and the multipliers to 0.
  void setColor(int32_t rgb);
  bool isIdentity() const;
  std::shared_ptr<ColorTransform> clone() const { return std::make_shared<ColorTransform>(*this); }
};
using ColorTransformPtr = std::shared_ptr<ColorTransform>;

}  // namespace kit
