// A rectangular collision mask: a box of whole pixels offset from the top
// left of its actor's collision box.
//
// Depends on: Mask. Does not: attach to actors or test overlaps yet.
#pragma once

#include <cstdint>
#include <memory>

#include "com/quorvel/models/collision/Mask.h"

namespace quorvel::models::collision {

class Hitbox : public Mask {
  HELIX_CLASS(Hitbox)
 public:
  explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0, bool solid = true,
                  int32_t groupID = 0);

  // The same box, solidity and group, attached to nothing.
  std::shared_ptr<Hitbox> clone() const;

  int32_t _width;
  int32_t _height;
  int32_t _x;
  int32_t _y;
};

}  // namespace quorvel::models::collision
