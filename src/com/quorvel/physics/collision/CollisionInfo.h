// A small pooled record of a projection (min, max), the two masks involved
// and whether the collision counts as solid.
//
// Depends on: runtime, Mask. Does not: fill itself (projectMask does).
#pragma once

#include <memory>
#include <vector>

#include "runtime/Object.h"

namespace quorvel::physics::collision {

class Mask;
class CollisionInfo;

struct CollisionInfoStatics {
  std::vector<std::shared_ptr<CollisionInfo>> infoArray;
};

class CollisionInfo : public runtime::Object {
  HELIX_CLASS(CollisionInfo)
 public:
  double max = 0;
  double min = 0;
  std::shared_ptr<Mask> maskA;
  std::shared_ptr<Mask> maskB;
  bool solidCollision = true;

  void reset();
  // The last pooled record as it was recycled, or a fresh one.
  static std::shared_ptr<CollisionInfo> getCollisionInfo();
  static void recycle(std::shared_ptr<CollisionInfo> info);
  static void resetStatics();

  static inline CollisionInfoStatics s{};
};

}  // namespace quorvel::physics::collision
