#include "com/quorvel/models/Sound.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models {

HELIX_DEFINE_CLASS(Sound, "com.quorvel.models.Sound", Resource) {
  c.field("streaming", &Sound::streaming)
      .field("looping", &Sound::looping)
      .field("panning", &Sound::panning)
      .field("volume", &Sound::volume)
      .field("ext", &Sound::ext);
}

}  // namespace quorvel::models
