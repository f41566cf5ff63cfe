/*
 * Registers the joint fields for access by name, each bound straight to its member; CENTER has a
 * getter only.
 */
#include "com/quorvel/physics/B2JointDef.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

HELIX_DEFINE_CLASS(B2JointDef, "com.quorvel.physics.B2JointDef", runtime::Object) {
  c.constructor<>()
      .field("type", &B2JointDef::type)
      .field("collideConnected", &B2JointDef::collideConnected)
      .field("ID", &B2JointDef::ID)
      .field("actor1", &B2JointDef::actor1)
      .field("actor2", &B2JointDef::actor2)
      .staticProperty("CENTER", [] { return B2JointDef::CENTER; });
}

}  // namespace quorvel::physics
