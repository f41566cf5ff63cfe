/*
 * Makes the record constructible by name from an identifier and its values alone; enabled starts
 * true and is changed through its field.
 */
#include "com/quorvel/models/behaviors/BehaviorInstance.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::behaviors {

HELIX_DEFINE_CLASS(BehaviorInstance, "com.quorvel.behavior.BehaviorInstance", runtime::Object) {
  c.field("behaviorID", &BehaviorInstance::behaviorID)
      .field("values", &BehaviorInstance::values)
      .field("enabled", &BehaviorInstance::enabled)
      .constructor<int32_t, runtime::Dynamic>();
}

}  // namespace quorvel::models::behaviors
