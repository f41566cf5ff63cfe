/*
 * Decides whether two fixtures may touch from their group numbers alone. The library's callback
 * and the script method both resolve each fixture to a group with groupOf and pass the pair to
 * groupsCollide, so the two cannot disagree. The filter object holds no state of its own; what is
 * shared is the replaceable default instance.
 */
#include "com/quorvel/physics/B2ContactFilter.h"

#include <box2d/box2d.h>

#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/GroupCollisionRules.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics {

namespace {
constexpr int32_t BODY_GROUP = -1000;
constexpr int32_t NO_GROUP = -1;
constexpr int32_t REGIONS = -2;
constexpr int32_t TERRAIN = 1;
}  // namespace

int32_t B2ContactFilter::groupOf(const b2Fixture* fixture) {
  const B2Fixture* data = B2Body::of(fixture);
  return data ? groupOf(*data) : NO_GROUP;
}

// Resolution goes one step only: a -1000 fixture on a body of group 3 gives 3, and the body's
// number is taken as it stands.
int32_t B2ContactFilter::groupOf(const B2Fixture& fixture) {
  if (fixture.groupID != BODY_GROUP) return fixture.groupID;
  return fixture.body ? fixture.body->groupID : NO_GROUP;
}

bool B2ContactFilter::shouldCollide(const B2Fixture& fixtureA, const B2Fixture& fixtureB) const {
  return groupsCollide(groupOf(fixtureA), groupOf(fixtureB));
}

namespace {
std::shared_ptr<B2ContactFilter>& sharedFilter() {
  static auto filter = std::make_shared<B2ContactFilter>();
  return filter;
}
}  // namespace

// The reference is to the shared slot itself, so it shows a later replacement; copy the pointer to
// hold on to one filter.
const std::shared_ptr<B2ContactFilter>& B2ContactFilter::defaultFilter() { return sharedFilter(); }

void B2ContactFilter::setDefaultFilter(std::shared_ptr<B2ContactFilter> filter) {
  if (!filter) runtime::throwText("B2ContactFilter.b2_defaultFilter cannot be null: every world takes it");
  sharedFilter() = std::move(filter);
}

// The order of the tests matters. -1 is checked first, so -1 against -2 is false; then -2 against
// -2 is true and -2 against 1 false. The table is asked only when neither side is -1 or -2.
bool B2ContactFilter::groupsCollide(int32_t a, int32_t b) {
  if (a == NO_GROUP || b == NO_GROUP) return false;
  if (a == REGIONS || b == REGIONS) return a != TERRAIN && b != TERRAIN;
  return GroupCollisionRules::game().collides(a, b);
}

bool B2ContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  return groupsCollide(groupOf(fixtureA), groupOf(fixtureB));
}

HELIX_DEFINE_CLASS(B2ContactFilter, "com.quorvel.physics.B2ContactFilter", runtime::Object) {
  c.constructor<>()
      .rawMethod("shouldCollide",
                 [](B2ContactFilter& filter, runtime::Args a) {
                   // Both arguments must be fixture records, as they are dereferenced below.
                   auto fixtureA = runtime::argAt<runtime::Dynamic>(a, 0).as<B2Fixture>();
                   auto fixtureB = runtime::argAt<runtime::Dynamic>(a, 1).as<B2Fixture>();
                   if (!fixtureA || !fixtureB) runtime::throwNullReference();
                   return filter.shouldCollide(*fixtureA, *fixtureB);
                 })
      .staticMethod("groupsCollide", &B2ContactFilter::groupsCollide)
      .staticProperty(
          "b2_defaultFilter", [] { return defaultFilter(); },
          [](const runtime::Dynamic& v) { setDefaultFilter(v.as<B2ContactFilter>()); });
}

}  // namespace quorvel::physics
