// The engine's fields of a joint definition: the joint's identifier in the
// scene and the identifiers of the two actors it joins (-1 stands for the
// ground), beside the library's type and collide-connected flag.
//
// Depends on: runtime. Does not: make the library's joint (the engine's
// joint creation looks the actors up and builds it through B2World).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace quorvel::physics {

class B2JointDef : public runtime::Object {
  HELIX_CLASS(B2JointDef)
 public:
  static constexpr int32_t GROUND = -1;
  static inline const std::string CENTER = "center";

  int32_t type = 0;
  bool collideConnected = false;
  int32_t ID = 0;
  int32_t actor1 = 0;
  int32_t actor2 = 0;
};

}  // namespace quorvel::physics
