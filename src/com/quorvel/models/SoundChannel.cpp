/*
 * Plays, pauses, loops and fades one sound at a time on a mixing channel, and publishes the same
 * fields and methods to scripts by name. Every start stops the previous instance, takes a new one
 * from the clip, hands it `transform` and listens for its completion. Pausing keeps the position
 * and stops the instance; resuming asks the clip for another instance from there. Volume changes
 * and fades both write to `transform`, which is then given to the playing instance. A non-null
 * `currentSound` marks the channel busy, so most operations test it first.
 */
#include "com/quorvel/models/SoundChannel.h"

#include <cmath>

#include "com/quorvel/models/Sound.h"
#include "kit/media/SoundChannel.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

using runtime::Dynamic;

namespace {

// The engine argument of a channel made by name: the engine, or null for a
// channel that reports its sounds' ends to nobody. Models do not include
// the engine, so its class is found by name.
std::weak_ptr<runtime::Object> engineArgument(const Dynamic& value) {
  if (value.isNull()) return {};
  if (!value.isObject()) runtime::throwBadCast();
  const runtime::Class* engineClass = runtime::findClass("com.quorvel.Engine");
  // An engine class that is not registered refuses the value just as a wrong type does.
  if (!engineClass || !value.asObject()->getClass().isSubclassOf(*engineClass)) runtime::throwBadCast();
  return value.asObject();
}

}  // namespace

HELIX_DEFINE_CLASS(SoundChannel, "com.quorvel.models.SoundChannel", runtime::Object) {
  // (engine, channelNum), as the engine makes its 32 channels.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<SoundChannel>(engineArgument(runtime::argAt<Dynamic>(a, 0)),
                                           runtime::argAt<int32_t>(a, 1));
   })
      .field("currentSource", &SoundChannel::currentSource)
      .field("currentSound", &SoundChannel::currentSound)
      .field("currentClip", &SoundChannel::currentClip)
      .field("volume", &SoundChannel::volume)
      // The engine's channels are numbered 0 to 31; the number picks the
      // kit's channel that plays and is reported at the sound's end.
      .checkedProperty<int32_t>(
          "channelNum", runtime::Nulls::refused, [](SoundChannel& ch) { return ch.channelNum; },
          [](SoundChannel& ch, int32_t v) {
            // Throwing before the assignment keeps the old number, so writing 32 or -1 changes
            // nothing.
            if (v < 0 || v > 31)
              runtime::throwText("Field channelNum of " + ch.getClass().name() + " wants 0 to 31, not " +
                                 std::to_string(v));
            ch.channelNum = v;
          })
      .field("looping", &SoundChannel::looping)
      .field("paused", &SoundChannel::paused)
      .field("position", &SoundChannel::position)
      .property(
          "engine", [](SoundChannel& ch) { return runtime::Dynamic(ch.engine.lock()); },
          [](SoundChannel&, const runtime::Dynamic&) { runtime::throwText("A channel's engine cannot be replaced"); })
      .property(
          "transform", [](SoundChannel& ch) { return runtime::Dynamic(ch.transform); },
          [](SoundChannel& ch, const runtime::Dynamic& v) {
            // The fades' target: never null.
            auto given = v.as<kit::SoundTransform>();
            ch.transform = runtime::checked(given);
          })
      .method("playSound", &SoundChannel::playSound)
      .method("loopSound", &SoundChannel::loopSound)
      .method("stopSound", &SoundChannel::stopSound)
      .method("setPause", &SoundChannel::setPause)
      .method("setPosition", &SoundChannel::setPosition)
      .method("setVolume", &SoundChannel::setVolume)
      .method("fadeInSound", &SoundChannel::fadeInSound)
      .method("fadeOutSound", &SoundChannel::fadeOutSound)
      .method("fadeSound", &SoundChannel::fadeSound)
      .method("stopped", &SoundChannel::stopped)
      .method("looped", &SoundChannel::looped)
      .method("onUpdate", &SoundChannel::onUpdate)
      .staticField("masterVolume", &SoundChannel::s.masterVolume)
      .staticField("muted", &SoundChannel::s.muted)
      .staticMethod("resetStatics", &SoundChannel::resetStatics);
}

namespace {

// The kit's instance, or null for any other value a script stored.
kit::SoundChannelPtr instanceOf(const Dynamic& v) {
  return v.isObject() ? std::dynamic_pointer_cast<kit::SoundChannel>(v.asObject()) : nullptr;
}

// Null for anything but a Sound: `start` then stops the channel, and a resume frees it.
std::shared_ptr<Sound> clipOf(const Dynamic& v) {
  return v.isObject() ? std::dynamic_pointer_cast<Sound>(v.asObject()) : nullptr;
}

// A function value that calls `fn` on the channel while it lives.
Dynamic bound(const std::weak_ptr<SoundChannel>& weak, void (SoundChannel::*fn)(const Dynamic&)) {
  // The channel stores this function value itself, so a strong capture would form a cycle and the
  // channel would never be destroyed.
  return Dynamic::function([weak, fn](runtime::Args args) {
    if (auto ch = weak.lock()) ((*ch).*fn)(args.empty() ? Dynamic() : args[0]);
    return Dynamic();
  });
}

}  // namespace

SoundChannel::SoundChannel(std::weak_ptr<runtime::Object> engine, int channelNum)
    : channelNum(channelNum), engine(std::move(engine)) {}

std::shared_ptr<SoundChannel> SoundChannel::firstFree(const std::vector<std::shared_ptr<SoundChannel>>& channels) {
  // List order decides, so the result is the lowest number only when the list is sorted by number.
  // Null entries are skipped.
  for (const auto& channel : channels)
    if (channel && channel->isFree()) return channel;
  return nullptr;
}

void SoundChannel::listen(const Dynamic& handler) {
  if (auto instance = instanceOf(currentSound)) instance->addEventListener(kit::SoundChannel::SOUND_COMPLETE, handler);
}

// Acts on the instance held now, so it must run before `currentSound` is replaced or cleared.
void SoundChannel::unlisten(const Dynamic& handler) {
  if (auto instance = instanceOf(currentSound))
    instance->removeEventListener(kit::SoundChannel::SOUND_COMPLETE, handler);
}

void SoundChannel::applyTransform() {
  if (auto instance = instanceOf(currentSound)) instance->setSoundTransform(transform);
}

Dynamic SoundChannel::start(const std::shared_ptr<Sound>& clip, bool loop) {
  // No clip: what played stops and the channel is free again; keeping the
  // stopped instance would leave the channel busy for good.
  if (!clip) {
    stopSound();
    // stopSound leaves this flag alone, so it is cleared here.
    looping = false;
    return Dynamic();
  }
  // Made at the first start because no shared pointer owns the channel yet inside its constructor.
  // Both handlers are made together, so testing one is enough, and they are reused so that the
  // value removed is the one that was added.
  if (stoppedHandler_.isNull()) {
    const std::weak_ptr<SoundChannel> weak = self<SoundChannel>();
    stoppedHandler_ = bound(weak, &SoundChannel::stopped);
    loopedHandler_ = bound(weak, &SoundChannel::looped);
  }
  if (!currentSound.isNull()) {
    // A stopped instance reports no completion.
    if (auto instance = instanceOf(currentSound)) instance->stop();
    // A paused channel is busy too. If the flag survived, a later setPause(false) would start a
    // second instance over the new one.
    paused = false;
  }
  currentClip = Dynamic(clip);
  kit::SoundChannelPtr instance = loop ? clip->loop(channelNum) : clip->play(channelNum);
  currentSound = instance ? Dynamic(instance) : Dynamic();
  // The old sound has already been stopped, so a failed start leaves the channel free instead of
  // returning to it.
  if (!instance) {
    currentClip = Dynamic();
    return Dynamic();
  }
  // Recomputed at each start, which also discards the level a fade left behind: after a fade to 0
  // the next sound would otherwise be silent. A volume of 0.5 under a master of 0.8 gives 0.4.
  transform->volume = volume * s.masterVolume;
  applyTransform();
  listen(stoppedHandler_);
  position = 0;
  // Sound::stopInstances finds its channels by this value, and a resume does nothing while it is
  // null.
  currentSource = clip->src ? Dynamic(clip->src) : Dynamic();
  looping = loop;
  return currentSound;
}

Dynamic SoundChannel::playSound(const std::shared_ptr<Sound>& clip) { return start(clip, false); }
Dynamic SoundChannel::loopSound(const std::shared_ptr<Sound>& clip) { return start(clip, true); }

void SoundChannel::stopped(const Dynamic&) {
  // `currentSound` stays set here; freeing the channel is left to the engine call below.
  if (!currentSound.isNull()) unlisten(stoppedHandler_);
  if (auto owner = engine.lock()) Dynamic(owner).callMethod("soundFinished", std::vector<Dynamic>{Dynamic(channelNum)});
}

void SoundChannel::looped(const Dynamic&) {
  if (!currentSound.isNull()) unlisten(loopedHandler_);
  // The instance that just ended played only the rest of the sound, so the endless loop begins
  // here, from 0.
  loopSound(clipOf(currentClip));
}

void SoundChannel::setPause(bool pause) {
  if (currentSound.isNull()) return;
  if (pause) {
    unlisten(loopedHandler_);
    if (auto instance = instanceOf(currentSound)) {
      position = instance->position();
      instance->stop();
    }
    // `currentSound` keeps the stopped instance, so the channel stays busy and firstFree does not
    // hand it out during the pause.
    paused = true;
    return;
  }
  // Without the `paused` test, resuming a playing channel would start a second instance over the
  // first.
  if (currentSource.isNull() || !paused) return;
  auto clip = clipOf(currentClip);
  // Even a looping sound resumes with a single play; `loopedHandler_` then restarts the loop. A
  // 10-second loop paused at 4000 ms plays its last 6 seconds, then repeats whole.
  kit::SoundChannelPtr instance = clip ? clip->play(channelNum, position) : nullptr;
  currentSound = instance ? Dynamic(instance) : Dynamic();
  paused = false;
  if (!instance) return;
  // `transform` is not recomputed, so the sound resumes at the level a fade had reached.
  applyTransform();
  listen(looping ? loopedHandler_ : stoppedHandler_);
}

void SoundChannel::setPosition(double ms) {
  if (currentSound.isNull()) return;
  // A paused sound resumes there later; a playing one is paused and resumed
  // there now, which also keeps a looping sound looping from its start.
  const bool wasPaused = paused;
  if (!wasPaused) setPause(true);
  // Must follow the pause, which overwrites `position` with the instance's own. Negative, infinite
  // and NaN values become 0.
  position = std::isfinite(ms) && ms > 0 ? ms : 0;
  if (!wasPaused) setPause(false);
}

void SoundChannel::setVolume(double v) {
  // Kept even on a free channel, where the next start uses it.
  volume = v;
  if (currentSound.isNull()) return;
  transform->volume = s.masterVolume * v;
  applyTransform();
}

// `currentClip` and `looping` keep their values; only the fields that mark the channel as playing
// or paused are cleared.
void SoundChannel::stopSound() {
  if (currentSound.isNull()) return;
  if (auto instance = instanceOf(currentSound)) instance->stop();
  position = 0;
  currentSource = Dynamic();
  currentSound = Dynamic();
  paused = false;
}

void SoundChannel::fadeTo(double time, double target) {
  if (currentSound.isNull()) return;
  if (updateHandler_.isNull()) {
    const std::weak_ptr<SoundChannel> weak = self<SoundChannel>();
    updateHandler_ = Dynamic::function([weak](runtime::Args) {
      if (auto ch = weak.lock()) ch->onUpdate();
      return Dynamic();
    });
  }
  auto properties = Dynamic::stringMap();
  properties.asStringMap().items["volume"] = Dynamic(target);
  // The tween moves the transform's volume and the handler passes each step to the instance. The
  // `volume` field is untouched, so the next start works from it again.
  kit::Actuate::tween(Dynamic(transform), time, properties, true)->onUpdate(updateHandler_);
}

void SoundChannel::fadeInSound(double time) { fadeTo(time, 1); }
// Only the loudness falls to 0: the sound plays on silently and the channel stays busy.
void SoundChannel::fadeOutSound(double time) { fadeTo(time, 0); }
void SoundChannel::fadeSound(double time, double v) { fadeTo(time, v); }

void SoundChannel::onUpdate() {
  // A fade can outlast its sound, so steps that arrive on a free channel do nothing.
  if (!currentSound.isNull()) applyTransform();
}

}  // namespace quorvel::models
