#include "kit/media/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kit/media/SoundChannel.h"
#include "runtime/Trace.h"

namespace kit {

namespace {

struct DeviceState {
  bool tried = false;
  bool open = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> sources;
  std::vector<ALuint> free;
  std::vector<std::shared_ptr<SoundChannel>> playing;
  std::string description = "not opened yet";
};

// Never destroyed: instances that outlive the process's statics still find
// it (closed) when they go.
DeviceState& state() {
  static DeviceState* s = new DeviceState();
  return *s;
}

void open() {
  auto& s = state();
  s.tried = true;
  s.device = alcOpenDevice(nullptr);
  if (!s.device) {
    s.description = "no audio device could be opened; the game runs silent";
    runtime::trace("Audio: " + s.description);
    return;
  }
  // The game plays its sounds dry: no effect sends, whose state the
  // library would otherwise keep for every voice it mixes.
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  s.context = alcCreateContext(s.device, attributes);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.description = "the audio device gave no context; the game runs silent";
    runtime::trace("Audio: " + s.description);
    return;
  }
  alGetError();
  for (int i = 0; i < AudioDevice::SOURCES; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    s.sources.push_back(source);
  }
  // Handed out lowest first, so the first channels get the first sources.
  s.free.assign(s.sources.rbegin(), s.sources.rend());
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  s.description = name ? name : "OpenAL";
  s.open = true;
  std::atexit(&AudioDevice::shutdown);
}

}  // namespace

bool AudioDevice::available() {
  auto& s = state();
  if (!s.tried) open();
  return s.open;
}

const std::string& AudioDevice::description() {
  available();
  return state().description;
}

int AudioDevice::freeSources() { return available() ? static_cast<int>(state().free.size()) : 0; }

int AudioDevice::playingCount() { return static_cast<int>(state().playing.size()); }

unsigned AudioDevice::acquireSource() {
  auto& s = state();
  if (!s.open || s.free.empty()) return 0;
  const ALuint source = s.free.back();
  s.free.pop_back();
  return source;
}

void AudioDevice::releaseSource(unsigned source) {
  auto& s = state();
  if (!s.open || source == 0) return;
  if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end()) return;
  if (std::find(s.free.begin(), s.free.end(), source) != s.free.end()) return;
  s.free.push_back(source);
  // Lowest first again, whatever order they came back in.
  std::sort(s.free.begin(), s.free.end(), std::greater<>());
}

void AudioDevice::track(const std::shared_ptr<SoundChannel>& channel) {
  auto& playing = state().playing;
  if (std::find(playing.begin(), playing.end(), channel) == playing.end()) playing.push_back(channel);
}

void AudioDevice::untrack(const SoundChannel* channel) {
  auto& playing = state().playing;
  std::erase_if(playing, [&](const std::shared_ptr<SoundChannel>& p) { return p.get() == channel; });
}

void AudioDevice::poll() {
  // Over a copy: ending an instance untracks it, and listeners start and
  // stop others.
  const auto playing = state().playing;
  std::vector<std::shared_ptr<SoundChannel>> ended;
  for (const auto& channel : playing)
    if (channel->update()) ended.push_back(channel);
  for (const auto& channel : ended)
    if (channel->takeCompletion()) channel->dispatchEvent(std::make_shared<Event>(SoundChannel::SOUND_COMPLETE));
}

void AudioDevice::shutdown() {
  auto& s = state();
  const auto playing = std::move(s.playing);
  s.playing.clear();
  for (const auto& channel : playing) channel->stop();
  if (!s.open) return;
  if (!s.sources.empty()) alDeleteSources(static_cast<ALsizei>(s.sources.size()), s.sources.data());
  s.sources.clear();
  s.free.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.open = false;
  s.description = "closed";
}

}  // namespace kit
