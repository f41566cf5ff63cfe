// A sound resource: a short effect decoded into memory while its atlas is
// active, or music opened from its file on its first start and kept open.
// The pan and volume of the data are stored and never applied: loudness is
// the channel's, and every sound plays centred. Every sound file is Ogg
// Vorbis ("ogg"), whatever the data's type text says.
//
// A file that is missing, cut short or not Ogg Vorbis is traced with its
// name and leaves `src` empty, so a start traces and plays nothing.
//
// Depends on: the resource base, the kit's sounds, the engine's channels by
// name (for stopInstances). Does not: pick a channel (the channels and the
// script API do).
#pragma once

#include "com/quorvel/models/Resource.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"

namespace quorvel::models {

class Sound : public Resource {
  HELIX_CLASS(Sound)
 public:
  // A start with `loop` repeats this many times: endless, for a game.
  static constexpr int32_t LOOP_COUNT = 100000000;

  // `ext` is accepted and not kept. Loads at once when the atlas is active.
  Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume,
        const std::string& ext, int32_t atlasID);

  void loadGraphics() override;
  void unloadGraphics() override;

  // Opens the music file; null (traced) when it does not open. Not stored.
  kit::SoundPtr getStreamingSource();
  // One start from `position` ms (the channel number has no effect); null
  // when there is no audio.
  kit::SoundChannelPtr play(int32_t channelNum = 0, double position = 0);
  kit::SoundChannelPtr loop(int32_t channelNum = 0, double position = 0);
  // Stops every engine channel whose current source is this sound's audio.
  void stopInstances();

  // "assets/sfx/sound-<ID>.ogg" and "assets/music/sound-<ID>.ogg".
  std::string effectPath() const;
  std::string musicPath() const;

  bool streaming;
  bool looping;
  double panning;
  double volume;
  std::string ext = "ogg";
  kit::SoundPtr src;

 private:
  kit::SoundChannelPtr start(double position, int32_t loops);
};

}  // namespace quorvel::models
