// SoundChannel: one of the engine's 32 numbered mixing channels. It plays
// at most one Sound at a time at its own volume times the master volume,
// pauses and resumes it from where it was, fades it with the tween kit, and
// reports the natural end of its sound to the engine (`soundFinished`),
// which frees the channel and runs the sound and channel listeners.
//
// A channel is free while `currentSound` (the kit's playing instance) is
// null. `currentSource` is the audio last started, `currentClip` the Sound.
// The three are plain values, as scripts may write them by name; a value
// that is not the kit's counts as set and is never played or stopped.
//
// The engine is held weakly and reached by name: a channel a script kept
// after a restart reads a null engine instead of a dangling one, and
// reports to nobody.
//
// Depends on: runtime, the kit's sounds and tweens, Sound. Does not: pick a
// free channel for a script (firstFree is for the script API).
#pragma once

#include <memory>
#include <vector>

#include "kit/media/SoundTransform.h"
#include "runtime/Object.h"

namespace quorvel::models {

class Sound;

struct SoundChannelStatics {
  double masterVolume = 1;
  bool muted = false;
};

class SoundChannel : public runtime::Object {
  HELIX_CLASS(SoundChannel)
 public:
  SoundChannel(std::weak_ptr<runtime::Object> engine, int channelNum);

  // Start the clip once or repeating; the kit's instance, or null (the
  // channel is then free). A null clip stops what the channel plays.
  runtime::Dynamic playSound(const std::shared_ptr<Sound>& clip);
  runtime::Dynamic loopSound(const std::shared_ptr<Sound>& clip);
  void stopSound();
  void setPause(bool pause);
  // Moves the sound to `ms` milliseconds (the resume point of a paused
  // one); nothing while the channel is free.
  void setPosition(double ms);
  void setVolume(double volume);
  void fadeInSound(double time);
  void fadeOutSound(double time);
  void fadeSound(double time, double volume);
  // The completion handlers: the natural end, and the end of the rest of a
  // resumed looping sound.
  void stopped(const runtime::Dynamic& event);
  void looped(const runtime::Dynamic& event);
  // A fade's step: the transform reaches the playing instance.
  void onUpdate();

  bool isFree() const { return currentSound.isNull(); }
  // The lowest numbered free channel of the list, or null. The script
  // API's playSound and loopSound take their channel here.
  static std::shared_ptr<SoundChannel> firstFree(const std::vector<std::shared_ptr<SoundChannel>>& channels);

  runtime::Dynamic currentSource;
  runtime::Dynamic currentSound;
  runtime::Dynamic currentClip;
  double volume = 1;
  int channelNum;
  bool looping = false;
  bool paused = false;
  double position = 0;                    // ms at which a paused sound resumes
  std::weak_ptr<runtime::Object> engine;  // the Engine
  kit::SoundTransformPtr transform = std::make_shared<kit::SoundTransform>(1, 0);

  static inline SoundChannelStatics s{};
  // Master volume 1, muting off.
  static void resetStatics() { s = {}; }

 private:
  runtime::Dynamic start(const std::shared_ptr<Sound>& clip, bool loop);
  void listen(const runtime::Dynamic& handler);
  void unlisten(const runtime::Dynamic& handler);
  void applyTransform();
  void fadeTo(double time, double target);
  // Function values bound weakly to this channel, kept so they can be
  // removed again.
  runtime::Dynamic stoppedHandler_, loopedHandler_, updateHandler_;
};
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace quorvel::models
