// SoundTransform: the loudness and left-right balance a playing sound
// takes. A channel copies the values when the transform is applied, so
// changing a transform later changes nothing until it is applied again.
//
// Depends on: runtime. Does not: play or mix anything.
#pragma once

#include <memory>

#include "runtime/Object.h"

namespace kit {

class SoundTransform : public runtime::Object {
  HELIX_CLASS(SoundTransform)
 public:
  explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
  double volume;  // 1 = full
  double pan;     // -1 left, 0 centre, 1 right
};
using SoundTransformPtr = std::shared_ptr<SoundTransform>;

}  // namespace kit
