/*
 * Registers the physics mode codes and their text conversions under a class name. The registered
 * fromString goes through a wrapper that tests the argument for text before reading it, so null or
 * a number gives 0, normal physics, just as an unknown name does.
 */
#include "com/quorvel/settings/PhysicsMode.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::settings {

namespace {
// A null or non-text argument is "any other text".
int fromDynamic(const runtime::Dynamic& name) { return name.isString() ? PhysicsMode::fromString(name.asString()) : 0; }
}  // namespace

HELIX_DEFINE_CLASS(PhysicsMode, "com.quorvel.models.PhysicsMode", runtime::Object) {
  c.staticProperty("NORMAL_PHYSICS", [] { return PhysicsMode::NORMAL_PHYSICS; })
      .staticProperty("SIMPLE_PHYSICS", [] { return PhysicsMode::SIMPLE_PHYSICS; })
      .staticProperty("MINIMAL_PHYSICS", [] { return PhysicsMode::MINIMAL_PHYSICS; })
      .staticMethod("fromString", &fromDynamic)
      .staticMethod("toString", static_cast<std::string (*)(int32_t)>(&PhysicsMode::toString))
      .staticMethod("fromInt", &PhysicsMode::fromInt);
}

}  // namespace quorvel::settings
