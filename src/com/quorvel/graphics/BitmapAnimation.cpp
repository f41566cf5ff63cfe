/*
 * Plays a frame strip on a bitmap in two stages. The update, setFrame and reset methods move only
 * the clock and the frame index, and raise needsUpdate when the picture has to change. Later
 * updateBitmap puts the image at that index into bitmapData and lowers the flag. Drawing uses the
 * image last put there, so it trails the index until that second stage has run.
 */
#include "com/quorvel/graphics/BitmapAnimation.h"

#include "com/quorvel/graphics/G.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::graphics {

using runtime::Dynamic;

BitmapAnimation::BitmapAnimation(std::shared_ptr<FrameStrip> animation) : model(std::move(animation)) {
  // The argument has been moved from by now, so the test has to be on the member.
  if (!model) runtime::throwNullReference();
  bitmapData = model->frames.empty() ? nullptr : model->frames[0];
  // Minus half the frame size puts the frame's centre on the parent's origin: a 32 by 20 frame at
  // SCALE 2 sits at (-32, -20).
  x = -model->frameWidth * 0.5 * settings::EngineSettings::s.SCALE;
  y = -model->frameHeight * 0.5 * settings::EngineSettings::s.SCALE;
  numFrames = static_cast<int32_t>(model->durations.size());
  finished = numFrames <= 1;
  smoothing = settings::Config::s.antialias;
  needsUpdate = false;
}

void BitmapAnimation::update(double elapsed) {
  const int32_t before = frameIndex;
  // The shared clock is copied and not advanced, so elapsed has no effect here, and a frame chosen
  // through setFrame or reset lasts only until the next update.
  if (model->sync && model->looping) {
    timer = model->sharedTimer;
    frameIndex = model->sharedFrameIndex;
  } else {
    timer += elapsed;
    // Without this return, a strip with no frames that does not loop would end at index -1.
    if (numFrames <= 0) return;
    const auto& d = durations();
    // Scripts can write frameIndex, so an index out of range counts as a frame of zero length
    // instead of reading outside the array.
    const double duration = frameIndex >= 0 && frameIndex < static_cast<int32_t>(d.size()) ? d[frameIndex] : 0;
    if (!(timer > duration)) return;
    // The excess carries over: with a duration of 100 and the timer at 90, an elapsed of 30 makes
    // 120, and the next frame starts with 20 already used. After a long step the surplus is worked
    // off one frame per update.
    timer -= duration;
    ++frameIndex;
    if (frameIndex >= numFrames) {
      if (model->looping) {
        frameIndex = 0;
      } else {
        finished = true;
        // The clock of a finished animation keeps running, so this branch is reached again; the
        // index ends where it began and no image swap is requested.
        frameIndex = numFrames - 1;
      }
    }
  }
  if (frameIndex != before) needsUpdate = true;
}

void BitmapAnimation::setFrame(int32_t frame) {
  // An index out of range means the first frame, not the nearest one: with 4 frames, both -1 and 4
  // give 0.
  const int32_t target = frame >= 0 && frame < numFrames ? frame : 0;
  timer = 0;
  finished = false;
  if (target != frameIndex) {
    frameIndex = target;
    needsUpdate = true;
  }
}

void BitmapAnimation::reset() {
  frameIndex = 0;
  timer = 0;
  finished = false;
  needsUpdate = true;
}

bool BitmapAnimation::imagesUnloaded() const {
  // The setting is tested first, so the model is not asked, and traces nothing, while
  // disposeImages is off.
  return settings::Config::s.disposeImages && !model->checkImageReadable();
}

void BitmapAnimation::draw(G& g, double dx, double dy, double angle, double) {
  if (imagesUnloaded()) return;
  g.drawImage(getCurrentImage(), dx, dy, angle);
}

void BitmapAnimation::setFrameDurations(int32_t time) {
  // The length is taken from the array in use before the flag below switches to the private one.
  ownDurations_.assign(durations().size(), time);
  individualDurations = true;
}

void BitmapAnimation::setFrameDuration(int32_t frame, int32_t time) {
  if (!individualDurations) {
    // Copied before the first change, since writing to the model's array would retime the other
    // animations of the same strip.
    ownDurations_ = model->durations;
    individualDurations = true;
  }
  if (frame >= 0 && frame < static_cast<int32_t>(ownDurations_.size())) ownDurations_[frame] = time;
}

kit::BitmapDataPtr BitmapAnimation::getCurrentImage() const {
  if (imagesUnloaded()) return model->unloadedFrame();
  return bitmapData;
}

void BitmapAnimation::showFrame() {
  const auto& frames = model->frames;
  // The frame count comes from the durations, not from the images, so an index may have no image;
  // the bitmap then shows null.
  bitmapData = frameIndex >= 0 && frameIndex < static_cast<int32_t>(frames.size()) ? frames[frameIndex] : nullptr;
  smoothing = settings::Config::s.antialias;
}

void BitmapAnimation::updateBitmap() {
  showFrame();
  needsUpdate = false;
}

void BitmapAnimation::framesUpdated() {
  x = -model->frameWidth * 0.5 * settings::EngineSettings::s.SCALE;
  y = -model->frameHeight * 0.5 * settings::EngineSettings::s.SCALE;
  updateBitmap();
}

namespace {
// Builds a new array on each call, so a script that edits the result does not change the
// animation's timing.
Dynamic durationsArray(const std::vector<int32_t>& list) {
  auto out = Dynamic::array();
  for (int32_t d : list) out.asArray().items.push_back(d);
  return out;
}
}  // namespace

HELIX_DEFINE_CLASS(BitmapAnimation, "com.quorvel.graphics.BitmapAnimation", kit::Bitmap) {
  c.constructor<std::shared_ptr<FrameStrip>>()
      .readOnly("model", &BitmapAnimation::model)
      .field("frameIndex", &BitmapAnimation::frameIndex)
      .field("timer", &BitmapAnimation::timer)
      .field("finished", &BitmapAnimation::finished)
      .field("needsUpdate", &BitmapAnimation::needsUpdate)
      .readOnly("individualDurations", &BitmapAnimation::individualDurations)
      .readOnly("numFrames", &BitmapAnimation::numFrames)
      .property(
          "durations", [](BitmapAnimation& a) { return durationsArray(a.getFrameDurations()); },
          [](BitmapAnimation&, const Dynamic&) { runtime::throwText("BitmapAnimation.durations is read-only"); })
      .method("update", &BitmapAnimation::update)
      .method("getCurrentFrame", &BitmapAnimation::getCurrentFrame)
      .method("getNumFrames", &BitmapAnimation::getNumFrames)
      .method("setFrame", &BitmapAnimation::setFrame)
      .method("isFinished", &BitmapAnimation::isFinished)
      .method("activate", &BitmapAnimation::activate)
      .method("reset", &BitmapAnimation::reset)
      .rawMethod("draw",
                 [](BitmapAnimation& a, runtime::Args args) -> Dynamic {
                   auto g = args.empty() ? nullptr : args[0].as<G>();
                   if (!g) runtime::throwNullReference();
                   auto num = [&](size_t i) { return i < args.size() ? args[i].toFloat() : 0.0; };
                   a.draw(*g, num(1), num(2), num(3), num(4));
                   return Dynamic();
                 })
      .rawMethod("getFrameDurations",
                 [](BitmapAnimation& a, runtime::Args) -> Dynamic { return durationsArray(a.getFrameDurations()); })
      .method("setFrameDurations", &BitmapAnimation::setFrameDurations)
      .method("setFrameDuration", &BitmapAnimation::setFrameDuration)
      .method("getCurrentImage", &BitmapAnimation::getCurrentImage)
      .method("needsBitmapUpdate", &BitmapAnimation::needsBitmapUpdate)
      .method("updateBitmap", &BitmapAnimation::updateBitmap)
      .method("framesUpdated", &BitmapAnimation::framesUpdated);
}

}  // namespace quorvel::graphics
