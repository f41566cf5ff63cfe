// SoundChannel: one of the engine's 32 numbered mixing channels. It knows
// its engine and number and holds the sound being played (`currentClip`)
// and the platform playback handle (`currentSound`); playback itself comes
// with the audio layer.
//
// The engine is held weakly: a channel a script kept after a restart reads
// a null engine instead of a dangling one.
//
// Depends on: runtime. Does not: play anything yet.
#pragma once

#include <memory>

#include "runtime/Object.h"

namespace quorvel::models {

struct SoundChannelStatics {
  double masterVolume = 1;
  bool muted = false;
};

class SoundChannel : public runtime::Object {
  HELIX_CLASS(SoundChannel)
 public:
  SoundChannel(std::weak_ptr<runtime::Object> engine, int channelNum)
      : engine(std::move(engine)), channelNum(channelNum) {}

  std::weak_ptr<runtime::Object> engine;  // the Engine
  int channelNum;
  runtime::Dynamic currentClip;
  runtime::Dynamic currentSound;

  static inline SoundChannelStatics s{};
  static inline double& masterVolume = s.masterVolume;
  static inline bool& muted = s.muted;
  // Master volume 1, muting off.
  static void resetStatics() { s = {}; }
};
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace quorvel::models
