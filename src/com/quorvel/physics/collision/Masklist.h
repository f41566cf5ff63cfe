// An ordered list of masks tested as one. The list's own box is the
// bounding box of its children; it is solid when any child is; it gathers
// the groups its children's groups collide with. Against a single mask it
// applies the game's group table to each child.
//
// Depends on: Hitbox, the game model's group tables. Does not: own its
// parent (the actor owns the list).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "com/quorvel/physics/collision/Hitbox.h"

namespace quorvel::physics::collision {

class Masklist : public Hitbox {
  HELIX_CLASS(Masklist)
 public:
  explicit Masklist(const std::vector<std::shared_ptr<Mask>>& masks = {}, MaskParent* parent = nullptr);
  ~Masklist() override;

  std::shared_ptr<Mask> add(std::shared_ptr<Mask> mask);
  std::shared_ptr<Mask> remove(const std::shared_ptr<Mask>& mask);
  // The index counts modulo the number of children; a negative remainder or
  // an empty list removes nothing.
  void removeAt(int32_t index = 0);
  void removeAll();
  // The index modulo the number of children; null for a negative remainder
  // or an empty list.
  std::shared_ptr<Mask> getMask(int32_t index = 0) const;
  int32_t count() const { return _count; }

  void assignTo(MaskParent* parent) override;
  void update() override;
  bool collide(Mask& other) override;
  bool collideMasklist(Masklist& other) override;

  std::vector<std::shared_ptr<Mask>> _masks;
  std::vector<std::shared_ptr<Mask>> _temp;
  int32_t _count = 0;

 private:
  // -1000 becomes the parent's group, for good.
  void resolveGroup(Mask& mask) const;
  // Whether adding the mask would make a list hold itself.
  bool wouldHoldItself(const Mask& mask) const;
};

}  // namespace quorvel::physics::collision
