/*
 * Lets the runtime create a behaviour instance from an identifier and its values; enabled is
 * reachable by name but is not a constructor argument.
 */
#include "com/quorvel/behavior/BehaviorInstance.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

HELIX_DEFINE_CLASS(BehaviorInstance, "com.quorvel.behavior.BehaviorInstance", runtime::Object) {
  c.field("behaviorID", &BehaviorInstance::behaviorID)
      .field("values", &BehaviorInstance::values)
      .field("enabled", &BehaviorInstance::enabled)
      .constructor<int32_t, runtime::Dynamic>();
}

}  // namespace quorvel::behavior
