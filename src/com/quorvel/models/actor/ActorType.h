// The definition from which actors are made: the group they join, the
// sprite that draws them, the behaviours attached to them, the template of
// their physics body, their physics mode and three flags.
//
// An actor type holds no pictures: loading and unloading its graphics pass
// to the resource named by `spriteID`.
//
// Depends on: the resource base, the game data (to find the sprite), the
// body definition. Does not: make actors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "com/quorvel/models/Resource.h"
#include "runtime/Dynamic.h"

namespace quorvel::physics {
class B2BodyDef;  // held by pointer: the physics library's headers stay out of here
}

namespace quorvel::models::actor {

class ActorType : public Resource {
  HELIX_CLASS(ActorType)
 public:
  ActorType(int32_t ID, int32_t atlasID, std::string name, int32_t groupID, int32_t spriteID,
            runtime::Dynamic behaviorValues, std::shared_ptr<physics::B2BodyDef> bodyDef, int32_t physicsMode,
            bool autoScale, bool pausable, bool ignoreGravity);

  void loadGraphics() override;
  void unloadGraphics() override;
  std::string toString() const override { return name; }

  int32_t groupID;
  int32_t spriteID;
  runtime::Dynamic behaviorValues;  // string map: behaviour identifier in decimal to BehaviorInstance
  std::shared_ptr<physics::B2BodyDef> bodyDef;
  int32_t physicsMode;
  bool autoScale;
  bool pausable;
  bool ignoreGravity;

 private:
  template <class Call>
  void forwardToSprite(Call call);
  // Set while a call is forwarded: a sprite identifier that leads back to
  // an actor type already forwarding ends the chain instead of recursing.
  bool forwarding_ = false;
};

}  // namespace quorvel::models::actor
