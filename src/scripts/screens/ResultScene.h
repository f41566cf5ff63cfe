// SceneEvents_1, the result and losing screen, reached when a level's or
// the bonus round's lives run out. `init` counts the try ("PTries" + 1)
// and sends one hit; every frame it draws one of four faces: the bonus
// summary after the bonus round ("Phase" 5 or more), else by "PTries" the
// first loss, the second loss or the game over. "Next/Start" leads to the
// title after the third try (and resets the count), otherwise back to the
// first level of the phase played.
//
// Depends on: the game script bases, the declaration form, TextLines,
// SceneSwitching. Does not: keep state of its own (it all lives in game
// attributes).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts {

class SceneEvents_1 : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(SceneEvents_1)
 public:
  void init() override;

 private:
  void draw(quorvel::graphics::G& g);
  void leave();
};

}  // namespace scripts
