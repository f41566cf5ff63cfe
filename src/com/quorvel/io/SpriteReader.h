// Reads a sprite record into a sprite with its animations: each animation's
// durations rounded down to whole 10 ms, its shapes as physics fixture
// definitions (relative to the frame centre, in physics units) and its
// four-point outlines as hitboxes (the box of the points, in frame pixels).
//
// Depends on: the record classes, the shape reader, the actor models.
// Does not: load graphics itself (an animation does when its sprite's atlas
// is active), keep any record view.
#pragma once

#include <cstdint>
#include <memory>

#include "com/quorvel/io/AbstractReader.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"

namespace quorvel::io {

class SpriteReader : public RecordReader<vrk::VrkSprite> {
  HELIX_CLASS(SpriteReader)
 public:
  std::shared_ptr<models::Resource> read(const runtime::Dynamic& record) const override;

  static std::shared_ptr<models::actor::Animation> readAnimation(vrk::VrkAnimation& animation,
                                                                 const std::shared_ptr<models::actor::Sprite>& parent);
  static models::actor::Animation::Fixtures readShapes(vrk::VrkAnimation& animation, int32_t frameWidth,
                                                       int32_t frameHeight);
  static models::actor::Animation::Hitboxes readSimpleShapes(vrk::VrkAnimation& animation);
};

}  // namespace quorvel::io
