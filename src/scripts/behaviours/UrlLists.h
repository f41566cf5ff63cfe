// A scene behaviour that holds two lists for its scene, the button actor
// types and their URLs, readable and writable by name; nothing in the game
// reads them.
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_176_176_OpenURLModified : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(Design_176_176_OpenURLModified)
 public:
  runtime::Dynamic _ButtonActorTypeList;
  runtime::Dynamic _URLList;

  void init() override {}
};

}  // namespace scripts::behaviours
