/*
 * Loads a sound, checks it and starts playing instances of it. Both kinds are read whole and
 * page-checked first; an effect then keeps its decoded samples, while music keeps just its format
 * and path. `play` packs the samples or a newly opened decoder into a source, turns the start time
 * into a frame and hands the new instance to the device before starting it.
 */
#include "kit/media/Sound.h"

#include <cmath>

#include "kit/assets/AssetLibrary.h"
#include "kit/media/AudioDevice.h"
#include "kit/media/SoundChannel.h"
#include "kit/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

HELIX_DEFINE_CLASS(Sound, "kit.media.Sound", runtime::Object) {
  c.property(
       "length", [](Sound& s) { return s.length(); },
       [](Sound&, const runtime::Dynamic&) { runtime::throwText("Field length is read-only"); })
      .method("play", &Sound::play)
      .method("close", &Sound::close);
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, bool streaming) {
  if (!FileSystem::exists(path)) runtime::throwText(path + ": no such file");
  auto bytes = std::make_shared<const std::vector<uint8_t>>(
      FileSystem::readBytes(path, streaming ? file_limits::MUSIC : file_limits::SOUND));
  OggDecoder::checkPages(*bytes, path);
  auto sound = std::make_shared<Sound>(path, streaming);
  if (streaming) {
    // Music is decoded as it plays; opening it now finds a bad header early.
    sound->format_ = OggDecoder::openBytes(bytes, path)->format();
  } else {
    PcmFormat format;
    // The rate is known only once the file is open; the cap counts frames
    // at the highest rate a decoder accepts.
    auto samples = OggDecoder::decodeAll(bytes, path, format, MAX_EFFECT_SECONDS * 384000);
    // The exact limit, now that the rate is known: at 44100 Hz it is 600 * 44100 = 26,460,000
    // frames, against 230,400,000 for the cap above.
    if (format.frames > MAX_EFFECT_SECONDS * format.rate) runtime::throwText(path + ": too long to hold in memory");
    sound->format_ = format;
    sound->samples_ = std::make_shared<const std::vector<int16_t>>(std::move(samples));
  }
  return sound;
}

// "ui:click" looks for "click" in the library "ui". If that gives no path, the whole id, colon
// included, is looked up in "default".
std::shared_ptr<Sound> Sound::fromAsset(const std::string& id, bool streaming) {
  std::string path;
  const auto colon = id.find(':');
  if (colon != std::string::npos) {
    if (auto library = Assets::getLibrary(id.substr(0, colon))) path = library->getPath(id.substr(colon + 1));
  }
  if (path.empty())
    if (auto library = Assets::getLibrary("default")) path = library->getPath(id);
  if (path.empty()) runtime::throwText(id + ": not listed in the asset library");
  return fromFile(path, streaming);
}

double Sound::length() const {
  return format_.rate > 0 && format_.frames > 0 ? static_cast<double>(format_.frames) * 1000.0 / format_.rate : 0;
}

void Sound::close() {
  closed_ = true;
  // Drops this object's reference; instances hold their own.
  samples_.reset();
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int32_t loops, const SoundTransformPtr& transform) {
  if (closed_) return nullptr;
  SoundChannel::Source source;
  source.format = format_;
  if (streaming_) {
    try {
      // Each instance needs its own decoder, because the read position lives in it. A failure here
      // is traced and gives null instead of throwing.
      source.decoder = OggDecoder::openFile(path_);
    } catch (const runtime::Error& e) {
      runtime::trace(std::string(e.what()) + "; the sound does not play");
      return nullptr;
    }
    source.format = source.decoder->format();
  } else {
    source.samples = samples_;
  }
  int64_t startFrame = 0;
  if (std::isfinite(startTime) && startTime > 0) {
    // 1500 ms at 44100 Hz is frame 66150. A start past a known end is cut to the length; with an
    // unknown length it is left as it is.
    const double frame = startTime * source.format.rate / 1000.0;
    const double last = source.format.frames >= 0 ? static_cast<double>(source.format.frames) : frame;
    startFrame = static_cast<int64_t>(std::min(frame, last));
  }
  // A file that cannot seek plays from its beginning.
  if (source.decoder && startFrame > 0 && !source.decoder->seek(startFrame)) startFrame = 0;
  auto channel = std::make_shared<SoundChannel>(std::move(source), startFrame, loops > 0 ? loops : 0, transform);
  AudioDevice::track(channel);
  channel->begin();
  return channel;
}

}  // namespace kit
