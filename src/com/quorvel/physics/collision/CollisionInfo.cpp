/*
 * Keeps finished collision records in a shared stack so that they can be used again. recycle
 * pushes a record, getCollisionInfo pops the newest one, and neither clears it, so a caller that
 * needs default values has to call reset.
 */
#include "com/quorvel/physics/collision/CollisionInfo.h"

#include "com/quorvel/physics/collision/Mask.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics::collision {

void CollisionInfo::reset() {
  max = 0;
  min = 0;
  // Dropping the masks here keeps a pooled record from holding them alive.
  maskA.reset();
  maskB.reset();
  solidCollision = true;
}

std::shared_ptr<CollisionInfo> CollisionInfo::getCollisionInfo() {
  if (s.infoArray.empty()) return std::make_shared<CollisionInfo>();
  // Moved out before the pop, so the pool keeps no share in the record.
  auto info = std::move(s.infoArray.back());
  s.infoArray.pop_back();
  return info;
}

void CollisionInfo::recycle(std::shared_ptr<CollisionInfo> info) {
  if (info) s.infoArray.push_back(std::move(info));
}

void CollisionInfo::resetStatics() { s = CollisionInfoStatics{}; }

HELIX_DEFINE_CLASS(CollisionInfo, "com.quorvel.models.collision.CollisionInfo", runtime::Object) {
  c.constructor<>()
      .field("max", &CollisionInfo::max)
      .field("min", &CollisionInfo::min)
      .field("maskA", &CollisionInfo::maskA)
      .field("maskB", &CollisionInfo::maskB)
      .field("solidCollision", &CollisionInfo::solidCollision)
      .method("reset", &CollisionInfo::reset)
      .staticMethod("getCollisionInfo", &CollisionInfo::getCollisionInfo)
      .staticMethod("recycle", &CollisionInfo::recycle)
      .staticMethod("resetStatics", &CollisionInfo::resetStatics)
      .staticProperty("infoArray", [] {
        // Copied into a new array, so adding or removing items there leaves the pool alone.
        std::vector<runtime::Dynamic> items(s.infoArray.begin(), s.infoArray.end());
        return runtime::Dynamic::array(std::move(items));
      });
}

}  // namespace quorvel::physics::collision
