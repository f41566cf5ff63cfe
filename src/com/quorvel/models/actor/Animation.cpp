/*
 * Turns a sprite's image sheet into frame images, puts a shared placeholder back when they are
 * unloaded, and runs the clock that gives the current frame. The constructor checks the grid,
 * fills the slots with placeholders, loads at once if the sprite's atlas is active, and lists a
 * looping animation of two or more frames for updateAll. loadGraphics either cuts the pixels now
 * or registers empty frames to be filled on first draw. It sets graphicsLoaded only at its end, so
 * a failed load can be repeated, and unloadGraphics acts only on a finished one. The list holds
 * raw pointers, which the destructor takes out.
 */
#include "com/quorvel/models/actor/Animation.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/assets/SheetFrames.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models::actor {

// Made again on the first call after resetStatics has dropped it. Frame slots share this one
// image, so code that disposes frames has to leave it out.
const kit::BitmapDataPtr& Animation::unloadedImage() {
  if (!s.UNLOADED) s.UNLOADED = std::make_shared<kit::BitmapData>(1, 1);
  return s.UNLOADED;
}

// A negative count gives an empty list; without the clamp the cast to size_t would ask for a huge
// one. The slots all point to the same image, so a long strip costs only pointers.
std::vector<kit::BitmapDataPtr> Animation::placeholders(int32_t count) const {
  return std::vector<kit::BitmapDataPtr>(size_t(std::max(count, 0)), unloadedImage());
}

Animation::Animation(int32_t animID, std::string animName, const std::shared_ptr<Sprite>& parent, Hitboxes simpleShapes,
                     Fixtures physicsShapes, bool looping, bool sync, int32_t imgWidth, int32_t imgHeight,
                     double originX, double originY, std::vector<int32_t> durations, int32_t frameCount,
                     int32_t framesAcross, int32_t framesDown)
    : FrameStrip(looping, sync, std::move(durations)),
      animID(animID),
      animName(std::move(animName)),
      parent(parent),
      simpleShapes(std::move(simpleShapes)),
      physicsShapes(std::move(physicsShapes)),
      originX(originX),
      originY(originY),
      imgWidth(imgWidth),
      imgHeight(imgHeight),
      frameCount(frameCount),
      framesAcross(framesAcross),
      framesDown(framesDown) {
  // Has to come before frameSize, which divides by the frames across and down. A throw here is
  // harmless to the shared list, because the animation enters it only on the last line of the
  // constructor.
  checkFrameGrid();
  frames = placeholders(frameCount);
  // An image 100 wide with 3 frames across gives 33, and the odd pixel at the right edge belongs
  // to no frame.
  frameWidth = frameSize(imgWidth, framesAcross);
  frameHeight = frameSize(imgHeight, framesDown);
  if (!parent) {
    // An actor's own placeholder animation: never loads, has no clock.
    frames = {unloadedImage()};
    // Leaving here also keeps the animation out of allAnimations, even when it is looping and has
    // several frames.
    return;
  }
  // The grid and frame size must be set by now, since loading reads both.
  if (parent->isAtlasActive()) loadGraphics();
  // Decided once: changing looping or frameCount by name later neither adds nor removes the entry.
  // It comes last so that an exception from loading cannot leave a pointer to an unfinished object
  // in the list.
  if (frameCount > 1 && looping) s.allAnimations.push_back(this);
}

Animation::~Animation() {
  // Removes every entry for this animation, as a list written by name may hold it more than once.
  // An animation that was never listed finds nothing to remove.
  if (!staticsGone) std::erase(s.allAnimations, this);
}

// The sprite is held weakly and may be gone, or may never have existed, when an error text is
// built, so both cases read "no sprite".
std::string Animation::describe() const {
  auto owner = parent.lock();
  const std::string sprite = owner ? "sprite " + owner->name + " (" + std::to_string(owner->ID) + ")" : "no sprite";
  return "Animation " + animName + " (" + std::to_string(animID) + ") of " + sprite;
}

// Throws on the first problem found, frames across before frames down. A frame count of zero or
// less passes, and then simply yields no slots.
void Animation::checkFrameGrid() const {
  if (framesAcross <= 0 || framesDown <= 0)
    runtime::throwText(describe() + " has " +
                       (framesAcross <= 0 ? std::to_string(framesAcross) + " frames across"
                                          : std::to_string(framesDown) + " frames down"));
  // Keeps a damaged count from allocating an enormous list of slots, so it has to run before
  // placeholders is called with that count.
  if (frameCount > MAX_FRAMES)
    runtime::throwText(describe() + " has " + std::to_string(frameCount) + " frames, more than " +
                       std::to_string(MAX_FRAMES));
}

// The name is built from the two numbers, not from the animation's name: sprite 12 with animation
// 3 reads "sprite-12-3.png" in the graphics folder.
std::string Animation::imagePath(int32_t spriteID) const {
  return settings::EngineSettings::graphicsPath("sprite-" + std::to_string(spriteID) + "-" + std::to_string(animID) +
                                                ".png");
}

// Every early return leaves graphicsLoaded false, so the next call starts over; once it is true
// further calls do nothing.
void Animation::loadGraphics() {
  if (graphicsLoaded) return;
  // The sprite's ID is part of the path and its readableImages flag picks the way of loading, so
  // nothing can be loaded once the sprite is gone.
  auto owner = parent.lock();
  if (!owner) return;
  checkFrameGrid();  // the grid may have been changed by name since
  const std::string path = imagePath(owner->ID);
  // Frames nothing reads back live on the GPU only. They are not cut here:
  // the sheet's header gives its size, and the first of them drawn reads
  // the sheet and uploads them all. Loading an atlas then decodes nothing,
  // and a sheet that is never shown costs no memory.
  const bool gpuOnly = settings::Config::s.disposeImages && !owner->readableImages;
  // Stays null when the frames live on the GPU only, which is why each later use of the sheet
  // tests it first.
  kit::BitmapDataPtr sheet;
  int sheetWidth = 0, sheetHeight = 0;
  if (gpuOnly) {
    // Without a size both numbers stay 0, and the test below treats the sheet as missing.
    const auto size = kit::Assets::getImageSize(path);
    if (size) std::tie(sheetWidth, sheetHeight) = *size;
  } else {
    // Not cached: the sheet is disposed once it is cut.
    sheet = kit::Assets::getBitmapData(path, false);
    if (sheet) sheetWidth = sheet->width(), sheetHeight = sheet->height();
  }
  // Goes on with either decoded pixels or a known positive size; with neither, the slots are
  // placeholders again.
  if (!sheet && !(gpuOnly && sheetWidth > 0 && sheetHeight > 0)) {
    frames = placeholders(frameCount);
    return;
  }
  // The sheet is in pixels of the current scale while frameWidth is at scale 1. A frame 33 wide at
  // scale 1.5 is 49.5, cut to 49.
  const int w = runtime::truncToInt(frameWidth * settings::EngineSettings::s.SCALE);
  const int h = runtime::truncToInt(frameHeight * settings::EngineSettings::s.SCALE);
  // Frames larger than their sheet come from a damaged record: cutting them
  // would only make huge empty images.
  if (w > sheetWidth || h > sheetHeight) {
    runtime::trace(describe() + ": frames of " + std::to_string(w) + " by " + std::to_string(h) +
                   " do not fit its image of " + std::to_string(sheetWidth) + " by " + std::to_string(sheetHeight));
    // The sheet was read uncached, so this way out has to release it as well.
    if (sheet) sheet->dispose();
    frames = placeholders(frameCount);
    return;
  }
  // Sized afresh because frameCount or the frames may have been changed by name since
  // construction, and the loop writes by index.
  frames = placeholders(frameCount);
  // The frames are read from their sheet when first drawn, and again when a
  // new GL context loses their textures.
  const auto sheetFrames = gpuOnly ? std::make_shared<kit::SheetFrames>(path) : nullptr;
  for (int32_t i = 0; i < frameCount; ++i) {
    // Frames run left to right, then down: with 4 across, frame 6 is column 2 of row 1, as 6 / 4
    // is 1.5 and rounds down.
    const int column = i % framesAcross;
    const int row = runtime::floorToInt(double(i) / framesAcross);
    kit::BitmapDataPtr frame;
    if (sheetFrames) {
      frame = std::make_shared<kit::BitmapData>(w, h, true, 0);
      // Gives up the pixel memory at once and keeps only the sized image, which sheetFrames fills
      // later from the given corner of the sheet.
      frame->disposeSoftwareBuffer();
      sheetFrames->add(frame, column * w, row * h);
    } else {
      frame = kit::SheetFrames::cut(*sheet, column * w, row * h, w, h);
    }
    frames[size_t(i)] = frame;
  }
  // Only after the loop, since each cut reads from the sheet.
  if (sheet) sheet->dispose();
  graphicsLoaded = true;
}

void Animation::unloadGraphics() {
  if (!graphicsLoaded) return;
  // Both the list and the count can be written by name, so the shorter one limits the walk.
  const size_t n = std::min(frames.size(), size_t(std::max(frameCount, 0)));
  for (size_t i = 0; i < n; ++i) {
    auto& frame = frames[i];
    // Frames whose pixels went at load time are replaced without disposing.
    if (frame && frame != s.UNLOADED && frame->readable()) frame->dispose();
    // The slot itself stays, so a frame index that was valid before unloading is valid after it.
    frame = unloadedImage();
  }
  graphicsLoaded = false;
}

// Judges the whole strip by its first frame, since one load treats all its frames alike. An empty
// strip or a null first slot counts as unreadable.
bool Animation::checkImageReadable() {
  if (!frames.empty() && frames.front() && frames.front()->readable()) return true;
  auto owner = parent.lock();
  runtime::trace("Can't get actor image with disposeImages enabled: " + (owner ? owner->name : std::string()));
  return false;
}

// With a duration of 100 and the timer at 95, a step of 16 gives 111: the frame moves on and 11 is
// carried over. After a very long step the surplus stays in the timer and is worked off one frame
// per call.
void Animation::update(double elapsed) {
  sharedTimer += elapsed;
  if (frameCount <= 1) return;
  // The index and the durations can be set by name, so a frame without a duration counts as 0 and
  // passes as soon as the timer is above zero.
  const bool inRange = sharedFrameIndex >= 0 && size_t(sharedFrameIndex) < durations.size();
  const double duration = inRange ? durations[size_t(sharedFrameIndex)] : 0;
  // A timer exactly equal to the duration still shows the current frame.
  if (sharedTimer <= duration) return;
  sharedTimer -= duration;
  const int32_t before = sharedFrameIndex;
  // After the last of 4 frames the index would be 4: a looping strip goes to 0, any other stays at
  // 3.
  if (++sharedFrameIndex >= frameCount) sharedFrameIndex = looping ? 0 : before;
}

void Animation::updateAll(double elapsed) {
  // By index, the length read afresh: an update may add animations.
  for (size_t i = 0; i < s.allAnimations.size(); ++i) s.allAnimations[i]->update(elapsed);
}

// Animations that are still alive are not listed again, so updateAll no longer advances them
// unless the list is written by name.
void Animation::resetStatics() { s = {}; }

namespace {

// Null gives an empty list, with which update takes every duration as 0.
std::vector<int32_t> intsOf(const runtime::Dynamic& value) {
  std::vector<int32_t> out;
  if (value.isNull()) return out;
  for (const auto& item : value.asArray().items) out.push_back(item.toInt());
  return out;
}

// Each item keeps its position, so list positions remain frame numbers.
std::vector<kit::BitmapDataPtr> imagesOf(const runtime::Dynamic& value) {
  std::vector<kit::BitmapDataPtr> out;
  if (value.isNull()) return out;
  for (const auto& item : value.asArray().items) out.push_back(item.as<kit::BitmapData>());
  return out;
}

// Builds a new list of owning references, so changing it does not change which clocks run. An
// animation not held by a shared pointer cannot be handed out this way and is left out.
runtime::Dynamic liveAnimations() {
  runtime::Dynamic out = runtime::Dynamic::array();
  for (Animation* a : Animation::s.allAnimations)
    if (auto held = a->weak_from_this().lock()) out.asArray().items.push_back(runtime::Dynamic(held));
  return out;
}

}  // namespace

// Maps are converted to and from runtime values at this boundary, so a shape map or list read by
// name is a conversion, and a change takes effect by writing the property.
HELIX_DEFINE_CLASS(Animation, "com.quorvel.models.actor.Animation", runtime::Object) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     using runtime::argAt;
     // Created through make_shared so that weak_from_this works, which liveAnimations relies on to
     // hand the animation out.
     return std::make_shared<Animation>(
         argAt<int32_t>(a, 0), argAt<std::string>(a, 1), argAt<std::shared_ptr<Sprite>>(a, 2),
         fromIntMap<physics::collision::Hitbox>(argAt<runtime::Dynamic>(a, 3)),
         fromIntMap<physics::B2FixtureDef>(argAt<runtime::Dynamic>(a, 4)), argAt<bool>(a, 5), argAt<bool>(a, 6),
         argAt<int32_t>(a, 7), argAt<int32_t>(a, 8), argAt<double>(a, 9), argAt<double>(a, 10),
         intsOf(argAt<runtime::Dynamic>(a, 11)), argAt<int32_t>(a, 12), argAt<int32_t>(a, 13), argAt<int32_t>(a, 14));
   })
      .field("animID", &Animation::animID)
      .field("animName", &Animation::animName)
      .property(
          "parent", [](Animation& s) { return s.getParent(); },
          [](Animation& s, const runtime::Dynamic& v) { s.parent = v.as<Sprite>(); })
      .property(
          "simpleShapes", [](Animation& s) { return toIntMap(s.simpleShapes); },
          [](Animation& s, const runtime::Dynamic& v) { s.simpleShapes = fromIntMap<physics::collision::Hitbox>(v); })
      .property(
          "physicsShapes", [](Animation& s) { return toIntMap(s.physicsShapes); },
          [](Animation& s, const runtime::Dynamic& v) { s.physicsShapes = fromIntMap<physics::B2FixtureDef>(v); })
      .field("looping", &Animation::looping)
      .field("sync", &Animation::sync)
      .property(
          "durations", [](Animation& s) { return toArray(s.durations); },
          [](Animation& s, const runtime::Dynamic& v) { s.durations = intsOf(v); })
      .property(
          "frames", [](Animation& s) { return toArray(s.frames); },
          [](Animation& s, const runtime::Dynamic& v) { s.frames = imagesOf(v); })
      .field("frameWidth", &Animation::frameWidth)
      .field("frameHeight", &Animation::frameHeight)
      .field("originX", &Animation::originX)
      .field("originY", &Animation::originY)
      .field("sharedTimer", &Animation::sharedTimer)
      .field("sharedFrameIndex", &Animation::sharedFrameIndex)
      .field("imgWidth", &Animation::imgWidth)
      .field("imgHeight", &Animation::imgHeight)
      .field("frameCount", &Animation::frameCount)
      .field("framesAcross", &Animation::framesAcross)
      .field("framesDown", &Animation::framesDown)
      .field("graphicsLoaded", &Animation::graphicsLoaded)
      .method("loadGraphics", &Animation::loadGraphics)
      .method("unloadGraphics", &Animation::unloadGraphics)
      .method("checkImageReadable", &Animation::checkImageReadable)
      .method("update", &Animation::update)
      .staticMethod("updateAll", &Animation::updateAll)
      .staticMethod("resetStatics", &Animation::resetStatics)
      .staticField("UNLOADED", &Animation::s.UNLOADED)
      .staticProperty(
          "allAnimations", [] { return liveAnimations(); },
          [](const runtime::Dynamic& v) {
            // Null leaves the list empty, which stops the shared clocks. The entries are not
            // owned: an animation must be held elsewhere, and its destructor takes it out again.
            s.allAnimations.clear();
            if (v.isNull()) return;
            for (const auto& item : v.asArray().items)
              if (auto animation = item.as<Animation>()) s.allAnimations.push_back(animation.get());
          });
}

}  // namespace quorvel::models::actor
