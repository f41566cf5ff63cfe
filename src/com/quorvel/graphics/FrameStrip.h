// FrameStrip: what a frame animation plays — the frame images, each frame's
// duration in ms, one frame's size at scale 1, whether the strip loops,
// and whether it follows a clock shared by every animation showing it (and
// that clock's time and frame). The animations of the game's sprites
// (models::actor::Animation) are frame strips: a BitmapAnimation holds one
// as such, and scripts hand it over and read it back as the animation it is.
//
// Depends on: the kit's bitmaps. Does not: load or cut the images, or
// advance the shared clock (the strip's owner does both).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/display/BitmapData.h"
#include "runtime/Convert.h"

namespace quorvel::graphics {

class FrameStrip {
 public:
  FrameStrip(bool looping, bool sync, std::vector<int32_t> durations)
      : looping(looping), sync(sync), durations(std::move(durations)) {}
  virtual ~FrameStrip() = default;

  // Whether the first frame still holds its pixels; traces why when not.
  virtual bool checkImageReadable() = 0;
  // What is shown in place of a frame whose pixels are gone.
  virtual const kit::BitmapDataPtr& unloadedFrame() const = 0;

  bool looping;
  bool sync;
  std::vector<int32_t> durations;
  std::vector<kit::BitmapDataPtr> frames;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  double sharedTimer = 0;
  int32_t sharedFrameIndex = 0;
};

}  // namespace quorvel::graphics

namespace runtime {
template <>
struct ObjectInterface<quorvel::graphics::FrameStrip> : std::true_type {};
}  // namespace runtime
