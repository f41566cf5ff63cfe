// An actor a script asked for in the next scene: its type, position and
// layer order (0 front, 1 middle, 2 back, resolved against that scene's
// layers), kept by the engine until that scene has loaded.
//
// Depends on: runtime. Does not: make the actor (the engine does).
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace quorvel::models::actor {
class ActorType;
}

namespace quorvel::models::scene {

class DeferredActor : public runtime::Object {
  HELIX_CLASS(DeferredActor)
 public:
  DeferredActor(std::shared_ptr<actor::ActorType> type, double x, double y, int32_t layer)
      : type(std::move(type)), x(x), y(y), layer(layer) {}

  std::shared_ptr<actor::ActorType> type;
  double x;
  double y;
  int32_t layer;
};

}  // namespace quorvel::models::scene
