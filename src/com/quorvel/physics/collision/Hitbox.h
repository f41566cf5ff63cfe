// A rectangular collision mask: a box of whole pixels offset from the top
// left of its actor's collision box.
//
// Depends on: Mask. Does not: attach itself (the actor's shape setter does).
#pragma once

#include <cstdint>
#include <memory>

#include "com/quorvel/physics/collision/Mask.h"

namespace quorvel::physics::collision {

class Hitbox : public Mask {
  HELIX_CLASS(Hitbox)
 public:
  // `lastBounds` starts as the box's size at (0, 0).
  explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0, bool solid = true,
                  int32_t groupID = 0);

  // The same box, solidity and group, attached to nothing.
  std::shared_ptr<Hitbox> clone() const;

  // This box against the other mask's parent box; on a hit the parent's box
  // is recorded, as a plain mask does.
  bool collideMask(Mask& other) override;
  // This box against the other hitbox's box.
  virtual bool collideHitbox(Hitbox& other);
  virtual bool collidePixelmask(Pixelmask&) { return false; }
  // Makes the list it belongs to recompute its box, when attached.
  void update() override;
  MaskTest checkFor(const runtime::Class& other) const override;

  // The properties: a value equal to the current one changes nothing;
  // otherwise it is stored and the list (or, without one, the hitbox
  // itself) updates. Each returns the stored value.
  int32_t setX(int32_t value) { return setSide(_x, value); }
  int32_t setY(int32_t value) { return setSide(_y, value); }
  int32_t setWidth(int32_t value) { return setSide(_width, value); }
  int32_t setHeight(int32_t value) { return setSide(_height, value); }

  // The box in scene pixels, on its parent.
  double left() const { return _x + parentOf(*this).colX; }
  double top() const { return _y + parentOf(*this).colY; }

  int32_t _width;
  int32_t _height;
  int32_t _x;
  int32_t _y;

 private:
  int32_t setSide(int32_t& side, int32_t value);
};

}  // namespace quorvel::physics::collision
