// SceneEvents_69, the name-entry and score screen: it centres the name box
// (actor 4) once and draws every frame the prompt, the game attribute
// "Player Name" (which the scene's text field stores when "enter" is
// pressed), the score heading and the game attribute "Bonus Score", each
// line centred on its own width.
//
// Depends on: the game script bases, the declaration form, TextLines.
// Does not: read keys or leave the scene (the scene's behaviours do).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts {

class SceneEvents_69 : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(SceneEvents_69)
 public:
  void init() override;
};

}  // namespace scripts
