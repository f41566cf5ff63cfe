// The script API's operations on sound: the engine's 32 mixing channels,
// one at a time or all together, and the game data's sounds. The input
// operations are in ScriptInput.cpp; this group's names, both halves, are
// registered here.
#include "com/quorvel/api/ScriptSound.h"

#include "com/quorvel/api/ScriptInput.h"
#include "com/quorvel/behavior/Script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/SoundChannel.h"
#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using models::SoundChannel;
using models::SoundChannelPtr;
using runtime::Dynamic;

namespace {

// The trace text in channel() spells out the range 0 to 31, so it has to change along with this
// count.
constexpr int CHANNEL_COUNT = 32;

// The channels a script reaches: the engine's first 32. Empty without an
// engine.
std::vector<SoundChannelPtr> channels() {
  // The result is a copy of the pointers. It keeps the channels alive during a walk, and a change
  // to the engine's own list cannot disturb that walk. Holes in the list are copied too, so users
  // must expect null entries.
  auto e = Script::s.engine.lock();
  if (!e) return {};
  // The smaller of the two counts keeps the end iterator inside the list: 40 channels give 32, and
  // 8 give 8.
  std::vector<SoundChannelPtr> out(e->channels.begin(),
                                   e->channels.begin() + std::min<size_t>(e->channels.size(), CHANNEL_COUNT));
  return out;
}

// Channel `n` for the operation `op`, or null. A number that names no
// channel is traced; so is a hole a script left in the list by name.
SoundChannelPtr channel(const char* op, int32_t n) {
  // A missing engine is not worth a trace, so this returns silently; only a bad number or a hole
  // is reported.
  auto e = Script::s.engine.lock();
  if (!e) return nullptr;
  // The range tests must come before the indexing, which checks nothing itself. Number 32 is
  // refused even if the engine's list is longer, in keeping with channels().
  if (n >= 0 && n < CHANNEL_COUNT && n < static_cast<int32_t>(e->channels.size()) && e->channels[n])
    return e->channels[n];
  runtime::trace(std::string(op) + ": no sound channel " + std::to_string(n) + "; channels are 0 to 31");
  return nullptr;
}

template <class F>
void forEachChannel(F&& f) {
  // The loop holds the copied list until it ends, so the operation may alter the engine's list.
  // Null entries are skipped without a trace.
  for (const auto& ch : channels())
    if (ch) f(*ch);
}

// The null test comes first, so a missing sound neither takes a channel nor causes a trace.
void startOnFreeChannel(const ScriptSound::SoundArg& sound, bool loop) {
  if (!sound) return;
  auto e = Script::s.engine.lock();
  if (!e) return;
  if (auto free = SoundChannel::firstFree(channels())) {
    if (loop)
      free->loopSound(sound);
    else
      free->playSound(sound);
    return;
  }
  // Reached only when no channel is free. The new sound is dropped: it is not queued, and no
  // running sound is cut off for it.
  runtime::trace(loop ? "No channels available to loop sound" : "No channels available to play sound");
}

// Whole milliseconds, truncated; 0 for what is not a finite length.
int32_t wholeMs(double ms) {
  // The finite test has to precede the cast, because NaN would pass both comparisons and
  // converting it to an integer is undefined. The clamp below guards the cast in the same way:
  // 1234.9 gives 1234, and 3000000000 gives 2147483647.
  if (!std::isfinite(ms) || ms <= 0) return 0;
  if (ms >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(ms);
}

// The kit's object behind a value a script may also have written by name.
template <class T>
std::shared_ptr<T> kitObject(const Dynamic& v) {
  // A value that is no object, or an object of another kind, gives null instead of an error, so
  // callers need only one null test.
  return v.isObject() ? std::dynamic_pointer_cast<T>(v.asObject()) : nullptr;
}

int32_t lengthOf(const kit::SoundPtr& audio) { return audio ? wholeMs(audio->length()) : 0; }

// A fade's time when a call by name leaves it out: one second.
double timeOr(const Dynamic& time) { return time.isNull() ? 1.0 : time.toFloat(); }

}  // namespace

void ScriptSound::playSound(const SoundArg& sound) { startOnFreeChannel(sound, false); }
void ScriptSound::loopSound(const SoundArg& sound) { startOnFreeChannel(sound, true); }

void ScriptSound::playSoundOnChannel(const SoundArg& sound, int32_t channelNum) {
  // The sound is passed on even when null, unlike in playSound(), because here null has a meaning
  // for the channel.
  if (auto ch = channel("playSoundOnChannel", channelNum)) ch->playSound(sound);
}

void ScriptSound::loopSoundOnChannel(const SoundArg& sound, int32_t channelNum) {
  if (auto ch = channel("loopSoundOnChannel", channelNum)) ch->loopSound(sound);
}

void ScriptSound::stopSoundOnChannel(int32_t channelNum) {
  if (auto ch = channel("stopSoundOnChannel", channelNum)) ch->stopSound();
}

void ScriptSound::pauseSoundOnChannel(int32_t channelNum) {
  if (auto ch = channel("pauseSoundOnChannel", channelNum)) ch->setPause(true);
}

void ScriptSound::resumeSoundOnChannel(int32_t channelNum) {
  if (auto ch = channel("resumeSoundOnChannel", channelNum)) ch->setPause(false);
}

void ScriptSound::setVolumeForChannel(double volume, int32_t channelNum) {
  if (auto ch = channel("setVolumeForChannel", channelNum)) ch->setVolume(volume);
}

void ScriptSound::setVolumeForAllSounds(double volume) {
  // The master factor must be stored before the loop. Setting each channel to the volume it
  // already has makes it apply the new factor: an own volume of 0.5 under a master of 0.4 sounds
  // at 0.2 and stays recorded as 0.5.
  SoundChannel::s.masterVolume = volume;
  forEachChannel([](SoundChannel& ch) { ch.setVolume(ch.volume); });
}

void ScriptSound::fadeInSoundOnChannel(int32_t channelNum, double time) {
  if (auto ch = channel("fadeInSoundOnChannel", channelNum)) ch->fadeInSound(time);
}

void ScriptSound::fadeOutSoundOnChannel(int32_t channelNum, double time) {
  if (auto ch = channel("fadeOutSoundOnChannel", channelNum)) ch->fadeOutSound(time);
}

void ScriptSound::fadeSoundOnChannel(int32_t channelNum, double time, double volume) {
  // The percentage becomes the factor the channel works with, so 75 turns into 0.75.
  if (auto ch = channel("fadeSoundOnChannel", channelNum)) ch->fadeSound(time, volume / 100);
}

void ScriptSound::fadeInForAllSounds(double time) {
  forEachChannel([time](SoundChannel& ch) { ch.fadeInSound(time); });
}

void ScriptSound::fadeOutForAllSounds(double time) {
  forEachChannel([time](SoundChannel& ch) { ch.fadeOutSound(time); });
}

// Every channel gets the same target, converted from percent as in fadeSoundOnChannel(), whatever
// its volume was before.
void ScriptSound::fadeForAllSounds(double time, double volume) {
  forEachChannel([time, volume](SoundChannel& ch) { ch.fadeSound(time, volume / 100); });
}

void ScriptSound::stopAllSounds() {
  forEachChannel([](SoundChannel& ch) { ch.stopSound(); });
}

double ScriptSound::getPositionForChannel(int32_t channelNum) {
  auto ch = channel("getPositionForChannel", channelNum);
  // A free channel answers 0 before its current sound is looked at.
  if (!ch || ch->isFree()) return 0;
  // A paused channel keeps its stopped instance, which reports where it
  // stopped.
  auto playing = kitObject<kit::SoundChannel>(ch->currentSound);
  // The cast gives null when the field holds something other than a playing instance, and that
  // also reads as 0.
  return playing ? playing->position() : 0;
}

// Takes whole milliseconds, while the getter returns a double, so a position that is read and set
// back loses its fraction.
void ScriptSound::setPositionForChannel(int32_t channelNum, int32_t position) {
  if (auto ch = channel("setPositionForChannel", channelNum)) ch->setPosition(position);
}

// Both the sound and its audio may be missing; either case gives 0, so a script cannot tell it
// from an empty sound.
int32_t ScriptSound::getSoundLength(const SoundArg& sound) { return sound ? lengthOf(sound->src) : 0; }

int32_t ScriptSound::getSoundLengthForChannel(int32_t channelNum) {
  auto ch = channel("getSoundLengthForChannel", channelNum);
  // The length comes from the channel's source audio, not from the playing instance that
  // getPositionForChannel() reads.
  return ch ? lengthOf(kitObject<kit::Sound>(ch->currentSource)) : 0;
}

// Asks the game data and not the engine, so it works without one. The cast turns a resource of
// another kind into null, and the pointer returned shares the resource rather than copying it.
ScriptSound::SoundArg ScriptSound::getSound(int32_t soundID) {
  return std::dynamic_pointer_cast<models::Sound>(io::Data::get()->resources.get(soundID));
}

// There is one lookup: if the name leads to a resource that is not a sound, the answer is null and
// no further search is made.
ScriptSound::SoundArg ScriptSound::getSoundByName(const std::string& soundName) {
  return std::dynamic_pointer_cast<models::Sound>(io::Data::get()->resourceMap.get(soundName));
}

void ScriptSound::describe(runtime::ClassBuilder<Script>& c) {
  // The fades are wrapped so that a script may leave out the time; the others are registered
  // directly. A call of fadeSoundOnChannel with 3, null and 50 fades channel 3 to half volume in
  // one second.
  c.staticMethod("playSound", &ScriptSound::playSound)
      .staticMethod("loopSound", &ScriptSound::loopSound)
      .staticMethod("playSoundOnChannel", &ScriptSound::playSoundOnChannel)
      .staticMethod("loopSoundOnChannel", &ScriptSound::loopSoundOnChannel)
      .staticMethod("stopSoundOnChannel", &ScriptSound::stopSoundOnChannel)
      .staticMethod("pauseSoundOnChannel", &ScriptSound::pauseSoundOnChannel)
      .staticMethod("resumeSoundOnChannel", &ScriptSound::resumeSoundOnChannel)
      .staticMethod("setVolumeForChannel", &ScriptSound::setVolumeForChannel)
      .staticMethod("setVolumeForAllSounds", &ScriptSound::setVolumeForAllSounds)
      .staticMethod(
          "fadeInSoundOnChannel",
          +[](int32_t channelNum, const Dynamic& time) { fadeInSoundOnChannel(channelNum, timeOr(time)); })
      .staticMethod(
          "fadeOutSoundOnChannel",
          +[](int32_t channelNum, const Dynamic& time) { fadeOutSoundOnChannel(channelNum, timeOr(time)); })
      .staticMethod(
          "fadeSoundOnChannel", +[](int32_t channelNum, const Dynamic& time,
                                    double volume) { fadeSoundOnChannel(channelNum, timeOr(time), volume); })
      .staticMethod(
          "fadeInForAllSounds", +[](const Dynamic& time) { fadeInForAllSounds(timeOr(time)); })
      .staticMethod(
          "fadeOutForAllSounds", +[](const Dynamic& time) { fadeOutForAllSounds(timeOr(time)); })
      .staticMethod(
          "fadeForAllSounds", +[](const Dynamic& time, double volume) { fadeForAllSounds(timeOr(time), volume); })
      .staticMethod("stopAllSounds", &ScriptSound::stopAllSounds)
      .staticMethod("getPositionForChannel", &ScriptSound::getPositionForChannel)
      .staticMethod("setPositionForChannel", &ScriptSound::setPositionForChannel)
      .staticMethod("getSoundLength", &ScriptSound::getSoundLength)
      .staticMethod("getSoundLengthForChannel", &ScriptSound::getSoundLengthForChannel)
      .staticMethod("getSound", &ScriptSound::getSound)
      .staticMethod("getSoundByName", &ScriptSound::getSoundByName);
}

}  // namespace quorvel::api
