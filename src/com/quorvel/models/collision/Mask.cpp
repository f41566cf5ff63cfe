/*
 * Registers the mask base by name, with its group and solidity as its fields.
 */
#include "com/quorvel/models/collision/Mask.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::collision {

HELIX_DEFINE_CLASS(Mask, "com.quorvel.models.collision.Mask", runtime::Object) {
  c.constructor<>().field("groupID", &Mask::groupID).field("solid", &Mask::solid);
}

}  // namespace quorvel::models::collision
