// Anchoring to the screen: the actor moves to the screen layer at start
// and from then on keeps its place on the screen whatever the camera does.
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_166_166_AnchortoScreen : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_166_166_AnchortoScreen)
 public:
  void init() override;
};

}  // namespace scripts::behaviours
