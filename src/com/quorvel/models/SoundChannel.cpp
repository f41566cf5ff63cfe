#include "com/quorvel/models/SoundChannel.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

HELIX_DEFINE_CLASS(SoundChannel, "com.quorvel.models.SoundChannel", runtime::Object) {
  c.readOnly("channelNum", &SoundChannel::channelNum)
      .property(
          "engine", [](SoundChannel& ch) { return runtime::Dynamic(ch.engine.lock()); },
          [](SoundChannel&, const runtime::Dynamic&) { runtime::throwText("A channel's engine cannot be replaced"); })
      .field("currentClip", &SoundChannel::currentClip)
      .field("currentSound", &SoundChannel::currentSound)
      .staticField("masterVolume", &SoundChannel::masterVolume)
      .staticField("muted", &SoundChannel::muted)
      .staticMethod("resetStatics", &SoundChannel::resetStatics);
}

}  // namespace quorvel::models
