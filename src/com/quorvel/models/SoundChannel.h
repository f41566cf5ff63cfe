// SoundChannel: one of the engine's 32 numbered mixing channels. It knows
// its engine and number and holds the sound being played (`currentClip`)
// and the platform playback handle (`currentSound`); playback itself comes
// with the audio layer.
//
// Depends on: runtime. Does not: play anything yet.
#pragma once

#include <memory>

#include "runtime/Object.h"

namespace quorvel {
class Engine;
}

namespace quorvel::models {

class SoundChannel : public runtime::Object {
  HELIX_CLASS(SoundChannel)
 public:
  SoundChannel(Engine* engine, int channelNum) : engine(engine), channelNum(channelNum) {}

  Engine* engine;
  int channelNum;
  runtime::Dynamic currentClip;
  runtime::Dynamic currentSound;

  static double masterVolume;
  static bool muted;
  // Master volume 1, muting off.
  static void resetStatics();
};
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace quorvel::models
