// What a collision mask reads of the actor it is attached to: the actor's
// collision box in scene pixels, the offset of its current animation's
// origin, and its collision group.
//
// This is the seam to the actor classes: Actor derives from it and keeps
// these fields current as it moves and switches animation; tests use
// MaskParent itself.
//
// Depends on: nothing. Does not: own any mask.
#pragma once

#include <cstdint>

namespace quorvel::physics::collision {

class MaskParent {
 public:
  virtual ~MaskParent() = default;

  double colX = 0;
  double colY = 0;
  double cacheWidth = 0;
  double cacheHeight = 0;
  // Actor.currOffset.
  double currOffsetX = 0;
  double currOffsetY = 0;
  int32_t groupID = 0;
};

}  // namespace quorvel::physics::collision
