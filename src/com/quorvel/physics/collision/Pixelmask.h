// A mask made from an image. It is kept as a type for the dispatch, but
// none of its pixel tests reports a hit.
//
// Depends on: Hitbox, the kit's bitmap data. Does not: read pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/MaskScratch.h"

namespace kit {
class BitmapData;
}

namespace quorvel::physics::collision {

class Pixelmask : public Hitbox, public MaskScratch {
  HELIX_CLASS(Pixelmask)
 public:
  // A text error when the source is not bitmap data.
  explicit Pixelmask(const runtime::Dynamic& source, int32_t x = 0, int32_t y = 0);

  static constexpr const char* INVALID = "Invalid Pixelmask source image.";

  bool collideMask(Mask&) override { return false; }
  bool collideHitbox(Hitbox&) override { return false; }
  bool collidePixelmask(Pixelmask&) override { return false; }
  MaskTest checkFor(const runtime::Class& other) const override;

  const std::shared_ptr<kit::BitmapData>& data() const { return _data; }
  // Takes the image's size and updates; null is a text error.
  std::shared_ptr<kit::BitmapData> setData(std::shared_ptr<kit::BitmapData> image);

  int32_t threshold = 1;

 private:
  std::shared_ptr<kit::BitmapData> _data;
};

}  // namespace quorvel::physics::collision
