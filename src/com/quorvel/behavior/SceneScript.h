// SceneScript: a script bound to the current scene (the scene's own event
// script and its behaviours). It adds nothing to Script; the plain one is
// also the do-nothing script a behaviour falls back on.
//
// Depends on: Script. Does not: hold the scene (the engine is the owner).
#pragma once

#include "com/quorvel/behavior/Script.h"

namespace quorvel::behavior {

class SceneScript : public Script {
  HELIX_CLASS(SceneScript)
 public:
  SceneScript() = default;
};

}  // namespace quorvel::behavior
