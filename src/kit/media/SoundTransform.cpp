/*
 * Registers the transform with the runtime: a constructor taking two doubles, and both values as
 * fields.
 */
#include "kit/media/SoundTransform.h"

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(SoundTransform, "kit.media.SoundTransform", runtime::Object) {
  c.constructor<double, double>().field("volume", &SoundTransform::volume).field("pan", &SoundTransform::pan);
}

}  // namespace kit
