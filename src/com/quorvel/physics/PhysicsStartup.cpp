/*
 * Makes the physics and collision classes known to the runtime in a single call. Class
 * registration comes first, then the restart hook that swaps CollisionInfo's pool for an empty
 * one, so records pooled in one run are not handed out in the next.
 */
#include "com/quorvel/physics/PhysicsStartup.h"

#include "com/quorvel/physics/B2AABB.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2Contact.h"
#include "com/quorvel/physics/B2ContactFilter.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/physics/B2EdgeShape.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2JointDef.h"
#include "com/quorvel/physics/B2JointDefs.h"
#include "com/quorvel/physics/B2MassData.h"
#include "com/quorvel/physics/B2Shape.h"
#include "com/quorvel/physics/B2Shapes.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/B2WorldManifold.h"
#include "com/quorvel/physics/collision/CollisionInfo.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/physics/collision/Pixelmask.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::physics {

// The hook's string is the same script name CollisionInfo is defined under, so a rename has to
// change both.
void startup() {
  namespace mc = collision;
  // A class left out of this list is not registered by this call. Bases stand ahead of the classes
  // built on them, as Mask before Hitbox and Hitbox before Grid; a new class belongs after its
  // base.
  runtime::registerClasses<mc::Mask, mc::Hitbox, mc::Grid, mc::Pixelmask, mc::Masklist, mc::CollisionInfo, B2BodyDef,
                           B2FixtureDef, B2JointDef, B2AnchoredJointDef, B2DistanceJointDef, B2RevoluteJointDef,
                           B2LineJointDef, B2Body, B2Fixture, B2Joint, B2World, B2AABB, B2Shape, B2CircleShape,
                           B2PolygonShape, B2ChainShape, B2EdgeShape, B2ContactFilter, B2ContactListener, B2DebugDraw,
                           B2WorldManifold, B2Contact, B2MassData>();
  // The contact key counter is not reset: keys never repeat within a run.
  runtime::registerRestart("com.quorvel.models.collision.CollisionInfo", &mc::CollisionInfo::resetStatics);
}

}  // namespace quorvel::physics
