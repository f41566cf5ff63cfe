#include "kit/media/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/media/SoundChannel.h"
#include "runtime/Trace.h"

namespace kit {

namespace {

// What the opening's thread hands over. Shared with that thread, which may
// outlive every other use of it (a server that never answers).
struct Handoff {
  std::mutex lock;
  bool done = false;       // `result` holds what the opener gave
  bool abandoned = false;  // nobody takes it over any more
  AudioDevice::Opening result;
  std::atomic<bool> inOpener{true};
};

enum class Phase { NOT_ASKED, OPENING, OPEN, SILENT, CLOSED };

struct DeviceState {
  Phase phase = Phase::NOT_ASKED;
  AudioDevice::Opener opener = &AudioDevice::openOpenAL;
  std::shared_ptr<Handoff> handoff;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> sources;
  std::vector<ALuint> free;
  std::vector<std::shared_ptr<SoundChannel>> playing;
  std::string description = "not opened yet";
};

// Never destroyed: instances that outlive the process's statics still find
// it (closed) when they go, and so does an opening that ends after them.
DeviceState& state() {
  static DeviceState* s = new DeviceState();
  return *s;
}

void runSilent(const std::string& why) {
  auto& s = state();
  s.phase = Phase::SILENT;
  s.description = why + "; the game runs silent";
  runtime::trace("Audio: " + s.description);
}

void closeOpened(const AudioDevice::Opening& opened) {
  if (opened.context) alcDestroyContext(static_cast<ALCcontext*>(opened.context));
  if (opened.device) alcCloseDevice(static_cast<ALCdevice*>(opened.device));
}

void openOnThread(const std::shared_ptr<Handoff>& handoff, const AudioDevice::Opener& opener) {
  AudioDevice::Opening result;
  try {
    result = opener();
  } catch (const std::exception& e) {
    result = {};
    result.failure = std::string("opening the audio device failed (") + e.what() + ")";
  } catch (...) {
    result = {};
    result.failure = "opening the audio device failed";
  }
  handoff->inOpener = false;
  const std::lock_guard hold(handoff->lock);
  // Abandoned, what was opened stays as it is: the process is ending, and
  // closing it could run beside the library's own teardown.
  if (handoff->abandoned) return;
  handoff->result = std::move(result);
  handoff->done = true;
}

// An end of the process while the opening's thread is still inside its
// opener would run the sound library's own teardown beside it, in the same
// library: the process ends at once instead, with its status, once what
// was registered after this has run (the game's teardown runs before any of
// it). Nothing waits for the opening.
void endAtOnceWhileOpening(int status, void*) {
  if (!AudioDevice::stillOpening()) return;
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

// On the main thread: the device and context that the opening gave become
// the game's, with their sources.
void takeOver(const AudioDevice::Opening& opened) {
  auto& s = state();
  if (!opened.device) {
    runSilent(opened.failure.empty() ? "no audio device could be opened" : opened.failure);
    return;
  }
  if (!opened.context || !alcMakeContextCurrent(static_cast<ALCcontext*>(opened.context))) {
    closeOpened(opened);
    runSilent("the audio device gave no context");
    return;
  }
  s.device = static_cast<ALCdevice*>(opened.device);
  s.context = static_cast<ALCcontext*>(opened.context);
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
  s.phase = Phase::OPEN;
  std::atexit(&AudioDevice::shutdown);
}

// Takes over an opening that has finished; the instances that have been
// playing silently meanwhile go on, heard, from where the clock has them.
void settle() {
  auto& s = state();
  if (s.phase != Phase::OPENING) return;
  AudioDevice::Opening opened;
  {
    const std::lock_guard hold(s.handoff->lock);
    if (!s.handoff->done) return;
    opened = std::move(s.handoff->result);
  }
  takeOver(opened);
  if (s.phase != Phase::OPEN) return;
  const auto playing = s.playing;
  for (const auto& channel : playing) channel->moveOntoSource();
}

}  // namespace

AudioDevice::Opening AudioDevice::openOpenAL() {
  Opening opened;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    opened.failure = "no audio device could be opened";
    return opened;
  }
  // The game plays its sounds dry: no effect sends, whose state the
  // library would otherwise keep for every voice it mixes.
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    opened.failure = "the audio device gave no context";
    return opened;
  }
  opened.device = device;
  opened.context = context;
  return opened;
}

void AudioDevice::setOpener(Opener opener) { state().opener = std::move(opener); }

void AudioDevice::beginOpening() {
  auto& s = state();
  if (s.phase != Phase::NOT_ASKED) return;
  on_exit(&endAtOnceWhileOpening, nullptr);
  try {
    auto handoff = std::make_shared<Handoff>();
    // Detached: nothing ever waits for it, the process's end least of all.
    std::thread(openOnThread, handoff, s.opener).detach();
    s.handoff = std::move(handoff);
  } catch (const std::exception& e) {
    runSilent(std::string("no thread could be started to open the audio device (") + e.what() + ")");
    return;
  }
  s.phase = Phase::OPENING;
  s.description = "opening";
}

bool AudioDevice::available() {
  beginOpening();
  settle();
  return state().phase == Phase::OPEN;
}

bool AudioDevice::opening() { return state().phase == Phase::OPENING; }

bool AudioDevice::stillOpening() {
  const auto& handoff = state().handoff;
  return handoff && handoff->inOpener;
}

bool AudioDevice::isOpen() { return state().phase == Phase::OPEN; }

const std::string& AudioDevice::description() {
  available();
  return state().description;
}

int AudioDevice::freeSources() { return available() ? static_cast<int>(state().free.size()) : 0; }

int AudioDevice::playingCount() { return static_cast<int>(state().playing.size()); }

unsigned AudioDevice::acquireSource() {
  beginOpening();
  auto& s = state();
  if (s.phase != Phase::OPEN || s.free.empty()) return 0;
  const ALuint source = s.free.back();
  s.free.pop_back();
  return source;
}

void AudioDevice::releaseSource(unsigned source) {
  auto& s = state();
  if (s.phase != Phase::OPEN || source == 0) return;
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
  settle();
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
  if (s.phase == Phase::OPENING) {
    // Finished: what it opened is closed here. Still under way: it is left
    // to itself, and what it opens stays unused.
    const std::lock_guard hold(s.handoff->lock);
    if (s.handoff->done) closeOpened(s.handoff->result);
    s.handoff->abandoned = true;
  }
  if (s.phase == Phase::OPEN) {
    if (!s.sources.empty()) alDeleteSources(static_cast<ALsizei>(s.sources.size()), s.sources.data());
    s.sources.clear();
    s.free.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
  }
  s.phase = Phase::CLOSED;
  s.description = "closed";
}

}  // namespace kit
