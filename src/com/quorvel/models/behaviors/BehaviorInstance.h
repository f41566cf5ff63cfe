// The game data's record of one behaviour attached to a scene or an actor
// type: which behaviour, and the stored value of each of its attributes.
//
// Depends on: runtime. Does not: resolve the behaviour's definition (the
// engine does when it builds the live behaviours).
#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace quorvel::models::behaviors {

class BehaviorInstance : public runtime::Object {
  HELIX_CLASS(BehaviorInstance)
 public:
  BehaviorInstance(int32_t behaviorID, runtime::Dynamic values) : behaviorID(behaviorID), values(std::move(values)) {}

  int32_t behaviorID;
  runtime::Dynamic values;  // string map: attribute identifier in decimal to stored value
  bool enabled = true;
};

}  // namespace quorvel::models::behaviors
