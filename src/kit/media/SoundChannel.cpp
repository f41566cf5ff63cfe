/*
 * Plays one instance of a sound, either through an OpenAL source fed by a small ring of buffers
 * or, with no source, by comparing a steady clock with the sound's length. `source_` being 0
 * selects the clock in the methods that depend on it. On a source, `update` takes back played
 * buffers and refills them through `fillBuffer` and `readFrames`, which also carries out the
 * loops. An end found there sets a flag that `takeCompletion` hands over once, whereas `stop`
 * clears it.
 */
#include "kit/media/SoundChannel.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "kit/media/AudioDevice.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

HELIX_DEFINE_CLASS(SoundChannel, "kit.media.SoundChannel", EventDispatcher) {
  c.property(
       "position", [](SoundChannel& ch) { return ch.position(); },
       [](SoundChannel&, const runtime::Dynamic&) { runtime::throwText("Field position is read-only"); })
      .property(
          "soundTransform", [](SoundChannel& ch) { return runtime::Dynamic(ch.soundTransform()); },
          [](SoundChannel& ch, const runtime::Dynamic& v) { ch.setSoundTransform(v.as<SoundTransform>()); })
      .method("stop", &SoundChannel::stop);
}

namespace {
// Frames per queued buffer: four of them hold about a third of a second at
// 44.1 kHz, enough to cover a frame that takes far longer than usual.
constexpr int CHUNK = 4096;
constexpr int BUFFERS = 4;
}  // namespace

// `loopsLeft_` counts down as data is read, while `loops_` keeps the full number for the clock's
// sums. `endedAt_` begins at the start position, so `position` has an answer before any buffer has
// played.
SoundChannel::SoundChannel(Source source, int64_t startFrame, int64_t loops, const SoundTransformPtr& transform)
    : input_(std::move(source)), startFrame_(startFrame), loopsLeft_(loops), loops_(loops), feedFrame_(startFrame) {
  if (transform) {
    volume_ = transform->volume;
    pan_ = transform->pan;
  }
  endedAt_ = input_.format.rate > 0 ? static_cast<double>(startFrame) * 1000.0 / input_.format.rate : 0;
}

SoundChannel::~SoundChannel() { releaseSource(); }

double SoundChannel::nowMs() const {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SoundChannel::begin() {
  playing_ = true;
  // Set even when a source is found below, because the clock takes over if attaching fails.
  silentStart_ = nowMs();
  attachSource();
}

bool SoundChannel::moveOntoSource() {
  if (!playing_ || source_ != 0) return false;
  const int64_t passFrames = input_.format.frames - startFrame_;
  if (input_.format.rate <= 0 || passFrames <= 0) return false;
  // Where the clock has it: the passes gone by, and the frame in this one.
  const auto heard = static_cast<int64_t>((nowMs() - silentStart_) * input_.format.rate / 1000.0);
  // At 44100 Hz, with a pass of 44100 frames from frame 0 and 2 loops, 2.5 seconds make 110250
  // frames: 2 passes gone, frame 22050 of the last one, and no loops left.
  const int64_t passes = heard / passFrames;
  // Over by the clock: the next update reports its end.
  if (passes > loops_) return false;
  const int64_t frame = startFrame_ + heard % passFrames;
  // Seeks before the fields change, so a refusal leaves the instance running on the clock.
  if (input_.decoder && !input_.decoder->seek(frame)) return false;
  loopsLeft_ = loops_ - passes;
  feedFrame_ = frame;
  framesThisPass_ = frame - startFrame_;
  return attachSource();
}

bool SoundChannel::attachSource() {
  source_ = AudioDevice::acquireSource();
  if (source_ == 0) return false;
  ALuint buffers[BUFFERS];
  // Clears an older error, so the test below speaks for `alGenBuffers` alone.
  alGetError();
  alGenBuffers(BUFFERS, buffers);
  if (alGetError() != AL_NO_ERROR) {
    AudioDevice::releaseSource(source_);
    source_ = 0;
    return false;
  }
  spare_.assign(buffers, buffers + BUFFERS);
  alSourcei(source_, AL_BUFFER, 0);
  // Loops are made in `readFrames`; a looping source would never report its buffers as processed.
  alSourcei(source_, AL_LOOPING, AL_FALSE);
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
  applyTransform();
  // Each success takes one buffer off `spare_`, so the loop ends. A short sound leaves some
  // buffers spare.
  while (!exhausted_ && !spare_.empty() && fillBuffer(spare_.back())) {
  }
  if (!queue_.empty()) alSourcePlay(source_);
  return true;
}

// Returns as soon as it has some frames, so one buffer never spans two passes and its frames stay
// a continuous range, as `position` needs. With 10000 frames in memory and 8192 already fed, it
// gives 1808; the next call starts another pass or ends.
int SoundChannel::readFrames(int16_t* out, int frames) {
  const int channels = input_.format.channels;
  while (!exhausted_) {
    int n = 0;
    if (input_.samples) {
      const int64_t total = static_cast<int64_t>(input_.samples->size()) / channels;
      n = static_cast<int>(std::clamp<int64_t>(total - feedFrame_, 0, frames));
      if (n > 0) std::memcpy(out, input_.samples->data() + feedFrame_ * channels, sizeof(int16_t) * n * channels);
    } else if (input_.decoder) {
      try {
        n = input_.decoder->read(out, frames);
      } catch (const runtime::Error& e) {
        runtime::trace(std::string(e.what()) + "; the sound stops there");
        // Buffers already queued still play out.
        exhausted_ = true;
        return 0;
      }
    }
    if (n > 0) return n;
    // The end of one pass: another from the start frame, if any is left and
    // the last one played anything at all.
    if (loopsLeft_ > 0 && framesThisPass_ > 0) {
      --loopsLeft_;
      framesThisPass_ = 0;
      feedFrame_ = startFrame_;
      if (input_.decoder && !input_.decoder->seek(startFrame_)) exhausted_ = true;
      continue;
    }
    exhausted_ = true;
  }
  return 0;
}

// `buffer` must be the last entry of `spare_`, since success pops that entry. On false, nothing
// has moved.
bool SoundChannel::fillBuffer(unsigned buffer) {
  const int channels = input_.format.channels;
  std::vector<int16_t> data(static_cast<size_t>(CHUNK) * channels);
  const int n = readFrames(data.data(), CHUNK);
  if (n == 0) return false;
  // Read after `readFrames`, which may have gone back to the start frame for a new pass.
  const int64_t first = feedFrame_;
  feedFrame_ += n;
  framesThisPass_ += n;
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
               static_cast<ALsizei>(sizeof(int16_t) * n * channels), input_.format.rate);
  ALuint b = buffer;
  alSourceQueueBuffers(source_, 1, &b);
  queue_.push_back({buffer, first, n});
  spare_.pop_back();
  return true;
}

// True just once, on the call that finds the end.
bool SoundChannel::update() {
  if (!playing_) return false;
  if (source_ == 0) {
    const double passFrames = static_cast<double>(input_.format.frames - startFrame_);
    const double heard = (nowMs() - silentStart_) * input_.format.rate / 1000.0;
    // A pass of 44100 frames with 2 loops ends after 132300 frames, 3 seconds at 44100 Hz. An
    // unknown length ends at the first update.
    if (passFrames > 0 && heard < passFrames * static_cast<double>(loops_ + 1)) return false;
    endedAt_ =
        input_.format.frames > 0 ? static_cast<double>(input_.format.frames) * 1000.0 / input_.format.rate : endedAt_;
    playing_ = false;
    due_ = true;
    // Comes after the last use of the members, because the device may hold the last reference.
    AudioDevice::untrack(this);
    return true;
  }
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !queue_.empty(); --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    // OpenAL gives buffers back in the order they were queued, so the front entry describes `b`.
    const Queued done = queue_.front();
    queue_.erase(queue_.begin());
    endedAt_ = static_cast<double>(done.startFrame + done.frames) * 1000.0 / input_.format.rate;
    spare_.push_back(b);
  }
  while (!exhausted_ && !spare_.empty() && fillBuffer(spare_.back())) {
  }
  // Empty means that everything queued has been played and nothing was left to refill with.
  if (queue_.empty()) {
    playing_ = false;
    due_ = true;
    releaseSource();
    AudioDevice::untrack(this);
    return true;
  }
  // A frame that came too late lets the source run dry and stop: go on.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // Played buffers must be off the queue by now: a stopped source restarts from the first one
  // queued.
  if (state != AL_PLAYING) alSourcePlay(source_);
  return false;
}

bool SoundChannel::takeCompletion() {
  const bool due = due_;
  due_ = false;
  return due;
}

double SoundChannel::silentPosition() const {
  const int64_t frames = input_.format.frames;
  const double passFrames = static_cast<double>(frames - startFrame_);
  if (passFrames <= 0) return endedAt_;
  const double heard = (nowMs() - silentStart_) * input_.format.rate / 1000.0;
  if (heard >= passFrames * static_cast<double>(loops_ + 1))
    return static_cast<double>(frames) * 1000.0 / input_.format.rate;
  // Starting at 22050 of 66150 frames, 55125 frames heard leave 11025 in the second pass: frame
  // 33075, or 750 ms at 44100 Hz.
  return (static_cast<double>(startFrame_) + std::fmod(heard, passFrames)) * 1000.0 / input_.format.rate;
}

double SoundChannel::position() const {
  if (!playing_) return endedAt_;
  if (source_ == 0) return silentPosition();
  if (queue_.empty()) return endedAt_;
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the head of the queue, so walking the entries finds the buffer being
  // heard. With 3140 frames from 40960 and then 4096 from 0, offset 4000 is frame 860 of the next
  // pass.
  int64_t left = std::max<ALint>(offset, 0);
  for (const auto& q : queue_) {
    if (left < q.frames) return static_cast<double>(q.startFrame + left) * 1000.0 / input_.format.rate;
    left -= q.frames;
  }
  const auto& last = queue_.back();
  return static_cast<double>(last.startFrame + last.frames) * 1000.0 / input_.format.rate;
}

// A fresh copy: changing it has no effect until it is set again.
SoundTransformPtr SoundChannel::soundTransform() const { return std::make_shared<SoundTransform>(volume_, pan_); }

void SoundChannel::setSoundTransform(const SoundTransformPtr& transform) {
  volume_ = transform ? transform->volume : 1;
  pan_ = transform ? transform->pan : 0;
  applyTransform();
}

void SoundChannel::applyTransform() {
  // The values are kept, and `attachSource` applies them later.
  if (source_ == 0) return;
  const double volume = std::isfinite(volume_) ? std::max(0.0, volume_) : 0.0;
  alSourcef(source_, AL_GAIN, static_cast<ALfloat>(volume));
  const double pan = std::isfinite(pan_) ? std::clamp(pan_, -1.0, 1.0) : 0.0;
  // Puts the source on a half circle of radius 1 before the listener: pan 0.6 gives (0.6, 0,
  // -0.8), so panning keeps the distance.
  alSource3f(source_, AL_POSITION, static_cast<ALfloat>(pan), 0, static_cast<ALfloat>(-std::sqrt(1 - pan * pan)));
}

void SoundChannel::stop() {
  // Cleared even after the end, so a completion not yet taken is dropped.
  due_ = false;
  if (!playing_) return;
  // Must come before `playing_` is cleared, after which `position` just returns `endedAt_`.
  endedAt_ = position();
  playing_ = false;
  releaseSource();
  AudioDevice::untrack(this);
}

void SoundChannel::releaseSource() {
  if (source_ == 0) return;
  // With the device closed, the names are just forgotten.
  if (AudioDevice::isOpen()) {
    alSourceStop(source_);
    // Detaches the queue; OpenAL refuses to delete buffers still attached to a source.
    alSourcei(source_, AL_BUFFER, 0);
    for (const auto& q : queue_) spare_.push_back(q.buffer);
    if (!spare_.empty()) alDeleteBuffers(static_cast<ALsizei>(spare_.size()), spare_.data());
    AudioDevice::releaseSource(source_);
  }
  source_ = 0;
  queue_.clear();
  spare_.clear();
}

}  // namespace kit
