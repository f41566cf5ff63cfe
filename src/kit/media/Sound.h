// Sound: one sound's audio, ready to play any number of times at once. An
// effect is decoded whole into memory when it is made; music is checked
// when it is made and decoded from its file by each playing instance.
//
// `play(startTime, loops)` starts an instance `startTime` milliseconds in,
// which plays to the end and then `loops` more times from `startTime`, and
// returns it (a SoundChannel), or null when the sound was closed. Without
// an audio device the instance still runs, silently, on the clock.
//
// Depends on: OggDecoder, SoundChannel, the asset library. Does not: keep a
// cache (every load decodes afresh).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/media/OggDecoder.h"
#include "kit/media/SoundTransform.h"
#include "runtime/Object.h"

namespace kit {

class SoundChannel;

class Sound : public runtime::Object {
  HELIX_CLASS(Sound)
 public:
  // Longest effect held in memory (ten minutes of frames at the file's rate).
  static constexpr int64_t MAX_EFFECT_SECONDS = 600;

  // Reads an effect (`streaming` false) or checks a music file; a text
  // error naming the file when it is missing, cut short or not Ogg Vorbis.
  static std::shared_ptr<Sound> fromFile(const std::string& path, bool streaming);
  // The same for an asset of the library "default" ("name:id" for another);
  // a text error naming the asset when no library lists it.
  static std::shared_ptr<Sound> fromAsset(const std::string& id, bool streaming);

  std::shared_ptr<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                     const SoundTransformPtr& transform = nullptr);
  // Forgets the audio: later starts give null; playing instances go on.
  void close();

  bool streaming() const { return streaming_; }
  const std::string& path() const { return path_; }
  const PcmFormat& format() const { return format_; }
  // Milliseconds; 0 when the file does not say.
  double length() const;

  Sound(std::string path, bool streaming) : path_(std::move(path)), streaming_(streaming) {}

 private:
  std::string path_;
  bool streaming_;
  bool closed_ = false;
  PcmFormat format_;
  std::shared_ptr<const std::vector<int16_t>> samples_;  // effects only
};
using SoundPtr = std::shared_ptr<Sound>;

}  // namespace kit
