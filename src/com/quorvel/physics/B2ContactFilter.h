// The group filter: whether two fixtures may touch is decided by the
// engine's collision groups, never by the library's category and mask bits.
//
// -1000 on a fixture stands for its body's group; -1 touches nothing; -2
// (regions) touches every group but 1 (terrain); other groups touch as the
// game model's group table says, and a group outside the table touches
// nothing. The library's own pair rules (joined bodies, two non-dynamic
// bodies) still apply before this test.
//
// Depends on: Box2D's callback interface, the game model's group table.
// Does not: look at sensors or contacts (the contact listener does).
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace quorvel::physics {

class B2Fixture;

class B2ContactFilter : public runtime::Object, public b2ContactFilter {
  HELIX_CLASS(B2ContactFilter)
 public:
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  // The same rule on the engine's fixture records.
  bool shouldCollide(const B2Fixture& fixtureA, const B2Fixture& fixtureB) const;

  // The rule on two resolved groups.
  static bool groupsCollide(int32_t a, int32_t b);
  // The fixture's group with -1000 resolved to its body's; -1 for a fixture
  // the engine did not make, or a -1000 fixture that has no body (any more).
  static int32_t groupOf(const b2Fixture* fixture);
  static int32_t groupOf(const B2Fixture& fixture);

  // The filter every world takes (`b2_defaultFilter`), made on first use.
  static const std::shared_ptr<B2ContactFilter>& defaultFilter();
  // Worlds made afterwards take this one; null is a text error.
  static void setDefaultFilter(std::shared_ptr<B2ContactFilter> filter);
};

}  // namespace quorvel::physics
