/*
 * Lets scripts make mass data and set mass and I; the centre has no name.
 */
#include "com/quorvel/physics/B2MassData.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

HELIX_DEFINE_CLASS(B2MassData, "com.quorvel.physics.B2MassData", runtime::Object) {
  c.constructor<>().field("mass", &B2MassData::mass).field("I", &B2MassData::I);
}

}  // namespace quorvel::physics
