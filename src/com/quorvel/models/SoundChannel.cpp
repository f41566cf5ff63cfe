#include "com/quorvel/models/SoundChannel.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models {

double SoundChannel::masterVolume = 1;
bool SoundChannel::muted = false;

HELIX_DEFINE_CLASS(SoundChannel, "com.quorvel.models.SoundChannel", runtime::Object) {
  c.readOnly("channelNum", &SoundChannel::channelNum)
      .field("currentClip", &SoundChannel::currentClip)
      .field("currentSound", &SoundChannel::currentSound)
      .staticField("masterVolume", &SoundChannel::masterVolume)
      .staticField("muted", &SoundChannel::muted);
}

void SoundChannel::resetStatics() {
  masterVolume = 1;
  muted = false;
}

}  // namespace quorvel::models
