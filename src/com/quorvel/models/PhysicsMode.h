// PhysicsMode: how an actor (or the whole game) is simulated.
//
// Depends on: nothing.
#pragma once

#include <string_view>

namespace quorvel::models {

struct PhysicsMode {
  static constexpr int NORMAL_PHYSICS = 0;
  static constexpr int SIMPLE_PHYSICS = 1;
  static constexpr int MINIMAL_PHYSICS = 2;
  // 0, 1 or 2 for those names; 0 for any other text.
  static int fromString(std::string_view name) {
    if (name == "SIMPLE_PHYSICS") return SIMPLE_PHYSICS;
    if (name == "MINIMAL_PHYSICS") return MINIMAL_PHYSICS;
    return NORMAL_PHYSICS;
  }
};

}  // namespace quorvel::models
