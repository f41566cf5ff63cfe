// PhysicsMode: how an actor (or the whole game) is simulated, carried as an
// integer: normal (a physics body), simple (boxes moved by hand) or minimal.
//
// Depends on: runtime (for its class by name). Does not: switch anything
// itself (the engine and the actor read the value).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Object.h"

namespace quorvel::settings {

class PhysicsMode : public runtime::Object {
  HELIX_CLASS(PhysicsMode)
 public:
  static constexpr int NORMAL_PHYSICS = 0;
  static constexpr int SIMPLE_PHYSICS = 1;
  static constexpr int MINIMAL_PHYSICS = 2;
  // 0, 1 or 2 for exactly those names (letter case counts); 0 for any other text.
  static int fromString(std::string_view name) {
    if (name == "SIMPLE_PHYSICS") return SIMPLE_PHYSICS;
    if (name == "MINIMAL_PHYSICS") return MINIMAL_PHYSICS;
    return NORMAL_PHYSICS;
  }
  // The name of 1 or 2; every other value reads as normal physics.
  static std::string toString(int32_t mode) {
    if (mode == SIMPLE_PHYSICS) return "SIMPLE_PHYSICS";
    if (mode == MINIMAL_PHYSICS) return "MINIMAL_PHYSICS";
    return "NORMAL_PHYSICS";
  }
  // An actor type's stored mode is taken as it is.
  static int32_t fromInt(int32_t value) { return value; }
};

}  // namespace quorvel::settings
