// The base of the simple collision masks that actors use when they do not
// simulate with the physics library: the collision group of the mask and
// whether collisions with it count as solid.
//
// Depends on: runtime. Does not: test overlaps yet (the mask tests and
// their dispatch come with simple-physics collisions).
#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace quorvel::models::collision {

class Mask : public runtime::Object {
  HELIX_CLASS(Mask)
 public:
  // -1000 stands for the group of the actor that owns the mask.
  int32_t groupID = 0;
  bool solid = true;
};

}  // namespace quorvel::models::collision
