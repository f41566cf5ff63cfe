#include "com/quorvel/physics/B2ContactFilter.h"

#include <box2d/box2d.h>

#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/GroupCollisionRules.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

namespace {
constexpr int32_t BODY_GROUP = -1000;
constexpr int32_t NO_GROUP = -1;
constexpr int32_t REGIONS = -2;
constexpr int32_t TERRAIN = 1;
}  // namespace

int32_t B2ContactFilter::groupOf(const b2Fixture* fixture) {
  const B2Fixture* data = B2Body::of(fixture);
  if (!data) return NO_GROUP;
  if (data->groupID != BODY_GROUP) return data->groupID;
  return data->body ? data->body->groupID : NO_GROUP;
}

bool B2ContactFilter::groupsCollide(int32_t a, int32_t b) {
  if (a == NO_GROUP || b == NO_GROUP) return false;
  if (a == REGIONS || b == REGIONS) return a != TERRAIN && b != TERRAIN;
  return GroupCollisionRules::game().collides(a, b);
}

bool B2ContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  return groupsCollide(groupOf(fixtureA), groupOf(fixtureB));
}

HELIX_DEFINE_CLASS(B2ContactFilter, "com.quorvel.physics.B2ContactFilter", runtime::Object) {
  c.constructor<>().staticMethod("groupsCollide", &B2ContactFilter::groupsCollide);
}

}  // namespace quorvel::physics
