// SoundChannel: one playing instance of a Sound. It plays on one of the
// audio device's sources, fed in chunks that the main thread tops up each
// frame (AudioDevice::poll); without a free source or without any device it
// plays silently on the clock, so its position, its end and its event are
// the same either way. A device that opens late takes the silent instances
// over where the clock has them.
//
// When the last pass ends, the poll dispatches "soundComplete" on the main
// thread. `stop()` ends the instance at once and no completion follows.
// The device keeps a playing instance alive until it ends or is stopped.
//
// Depends on: EventDispatcher, OggDecoder, AudioDevice, OpenAL (in the
// .cpp only). Does not: resample, or pan a stereo sound (pan moves mono
// sounds only).
#pragma once

#include <cstdint>
#include <memory>

#include "kit/events/EventDispatcher.h"
#include "kit/media/OggDecoder.h"
#include "kit/media/SoundTransform.h"

namespace kit {

class Sound;

class SoundChannel : public EventDispatcher {
  HELIX_CLASS(SoundChannel)
 public:
  static constexpr const char* SOUND_COMPLETE = "soundComplete";

  // Where the sound's frames come from: the effect's samples in memory, or
  // a decoder over the music file.
  struct Source {
    PcmFormat format;
    std::shared_ptr<const std::vector<int16_t>> samples;
    std::unique_ptr<OggDecoder> decoder;
  };
  // Made by Sound::play: `startFrame` into the sound, `loops` more passes.
  SoundChannel(Source source, int64_t startFrame, int64_t loops, const SoundTransformPtr& transform);
  ~SoundChannel() override;

  // Milliseconds into the sound; after the end or a stop, where it ended.
  double position() const;
  // A copy of the applied transform.
  SoundTransformPtr soundTransform() const;
  // Copies the transform's values (null: volume 1, centre) into the instance.
  void setSoundTransform(const SoundTransformPtr& transform);
  void stop();
  bool playing() const { return playing_; }
  // Playing without a device source (no device, or all sources busy).
  bool silent() const { return source_ == 0; }

  // ---- for AudioDevice
  // Starts playback: on a free source, or silently on the clock.
  void begin();
  // A silent instance goes on on a free source from where the clock has
  // it; false when it stays silent (no source, or its end has come).
  bool moveOntoSource();
  // One poll: tops up the queue; true once the last pass has been heard.
  bool update();
  // Whether a completion is due for an instance that ended; clears it. A
  // stop before the report is made cancels it.
  bool takeCompletion();

 private:
  // Plays from the feed's frame on a free source; false without one.
  bool attachSource();
  int readFrames(int16_t* out, int frames);
  bool fillBuffer(unsigned buffer);
  void applyTransform();
  void releaseSource();
  double silentPosition() const;
  double nowMs() const;

  Source input_;
  int64_t startFrame_;
  int64_t loopsLeft_;
  int64_t loops_;
  int64_t feedFrame_;           // the next frame the feed delivers
  int64_t framesThisPass_ = 0;  // frames the current pass has delivered
  bool exhausted_ = false;      // no more frames to queue
  bool playing_ = false;
  bool due_ = false;    // ended, not yet reported
  double endedAt_ = 0;  // ms, the position once stopped or ended
  double volume_ = 1, pan_ = 0;

  unsigned source_ = 0;
  struct Queued {
    unsigned buffer;
    int64_t startFrame;
    int frames;
  };
  std::vector<Queued> queue_;    // oldest first
  std::vector<unsigned> spare_;  // buffers not queued
  double silentStart_ = 0;       // ms on the steady clock
};
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace kit
