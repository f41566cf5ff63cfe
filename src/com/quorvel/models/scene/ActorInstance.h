// An actor placed in a scene (or asked for at run time): where, how large,
// on which layer, of which actor type, and its own behaviours when it is
// customised.
//
// Depends on: the game data (for the actor type), runtime. Does not: make
// the actor (the engine does).
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace quorvel::models::actor {
class ActorType;
}

namespace quorvel::models::scene {

class ActorInstance : public runtime::Object {
  HELIX_CLASS(ActorInstance)
 public:
  // Looks the actor type up among the game's resources: null when there is
  // none; a resource of another kind is the text error "Invalid Cast".
  ActorInstance(int32_t elementID, int32_t x, int32_t y, double scaleX, double scaleY, int32_t layerID, int32_t angle,
                int32_t groupID, int32_t actorID, runtime::Dynamic behaviorValues, bool isCustomized);

  int32_t elementID;
  int32_t x;
  int32_t y;
  double scaleX;
  double scaleY;
  int32_t layerID;
  int32_t angle;
  int32_t groupID;
  int32_t actorID;
  bool isCustomized;
  // String map: behaviour identifier in decimal to BehaviorInstance; null
  // unless customised.
  runtime::Dynamic behaviorValues;
  std::shared_ptr<actor::ActorType> actorType;
};

}  // namespace quorvel::models::scene
