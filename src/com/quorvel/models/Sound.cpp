/*
 * Plays a sound resource from one of two sources. An effect is loaded whole into `src` when its
 * atlas is active and is released by unloadGraphics; streamed music is opened on its first play
 * and kept in `src` for later ones. Both playing methods go through `start`, which returns a null
 * channel when there is no source. File errors are traced, not thrown, so a missing sound does not
 * stop the game.
 */
#include "com/quorvel/models/Sound.h"

#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models {

HELIX_DEFINE_CLASS(Sound, "com.quorvel.models.Sound", Resource) {
  // (ID, name, streaming, looping, panning, volume, ext, atlasID), as the
  // resource reader passes them.
  c.constructor<int32_t, std::string, bool, bool, double, double, std::string, int32_t>()
      .field("streaming", &Sound::streaming)
      .field("looping", &Sound::looping)
      .field("panning", &Sound::panning)
      .field("volume", &Sound::volume)
      .field("ext", &Sound::ext)
      .field("src", &Sound::src)
      .method("getStreamingSource", &Sound::getStreamingSource)
      .method("play", &Sound::play)
      .method("loop", &Sound::loop)
      .method("stopInstances", &Sound::stopInstances);
}

Sound::Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume,
             const std::string&, int32_t atlasID)
    : Resource(ID, std::move(name), -1), streaming(streaming), looping(looping), panning(panning), volume(volume) {
  this->atlasID = atlasID;
  if (isAtlasActive()) Sound::loadGraphics();
}

std::string Sound::effectPath() const { return "assets/sfx/sound-" + std::to_string(ID) + "." + ext; }
std::string Sound::musicPath() const { return "assets/music/sound-" + std::to_string(ID) + "." + ext; }

void Sound::loadGraphics() {
  // Music is left alone here, so its file is not opened until `start` needs it.
  if (streaming) return;
  try {
    src = kit::Sound::fromAsset(effectPath(), false);
  } catch (const runtime::Error& e) {
    runtime::trace("Could not load sound " + name + " - " + std::to_string(ID) + ": " + e.what());
    // A failed effect stays null and is not retried by `start`; each play then traces and returns
    // null.
    src = nullptr;
  }
}

void Sound::unloadGraphics() {
  if (streaming) return;
  if (src) {
    // Must come before close and before `src` is cleared, because stopInstances finds this sound's
    // channels by comparing their source with `src`.
    stopInstances();
    src->close();
  }
  src = nullptr;
}

kit::SoundPtr Sound::getStreamingSource() {
  try {
    return kit::Sound::fromAsset(musicPath(), true);
  } catch (const runtime::Error& e) {
    runtime::trace("Could not open music " + name + " - " + std::to_string(ID) + ": " + e.what());
    return nullptr;
  }
}

kit::SoundChannelPtr Sound::start(double position, int32_t loops) {
  // If opening the music fails, `src` stays null and the next play tries again.
  if (streaming && !src) src = getStreamingSource();
  if (!src) {
    runtime::trace("Trying to play uninitialized sound: " + name + " - " + std::to_string(ID));
    return nullptr;
  }
  return src->play(position, loops);
}

kit::SoundChannelPtr Sound::play(int32_t, double position) { return start(position, 0); }
// Differs from play only in the repeat count; the `looping` field is not consulted by either.
kit::SoundChannelPtr Sound::loop(int32_t, double position) { return start(position, LOOP_COUNT); }

void Sound::stopInstances() {
  // The engine's channels, by name: models do not include the engine.
  const runtime::Class* engineClass = runtime::findClass("com.quorvel.Engine");
  // With no engine class registered, or no engine created yet, there are no channels to stop and
  // the method just returns.
  if (!engineClass) return;
  const runtime::Dynamic engine = engineClass->getStatic("engine");
  if (engine.isNull()) return;
  const runtime::Dynamic channels = engine.get("channels");
  if (!channels.isArray()) return;
  const runtime::Dynamic mine = src ? runtime::Dynamic(src) : runtime::Dynamic();
  // Looks at no more than the first 32 channels. The size is read again on each pass, so the index
  // stays in range even if stopSound shortens the array.
  for (int i = 0; i < 32 && i < static_cast<int>(channels.asArray().items.size()); ++i) {
    const runtime::Dynamic channel = channels.asArray().items[i];
    if (channel.isNull()) continue;
    if (channel.get("currentSource") == mine) channel.callMethod("stopSound", {});
  }
}

}  // namespace quorvel::models
