/*
 * Describes the contact point to the runtime, so it can be constructed from four numbers and its
 * coordinates and normal read or written by name.
 */
#include "com/quorvel/models/actor/CollisionPoint.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::actor {

HELIX_DEFINE_CLASS(CollisionPoint, "com.quorvel.models.actor.CollisionPoint", runtime::Object) {
  c.constructor<double, double, double, double>()
      .field("x", &CollisionPoint::x)
      .field("y", &CollisionPoint::y)
      .field("normalX", &CollisionPoint::normalX)
      .field("normalY", &CollisionPoint::normalY);
}

}  // namespace quorvel::models::actor
