// EngineLayers: the scene's layers — by ID, by name and by drawing order,
// the ones actors and tiles live on and the backgrounds between them.
//
// Depends on: models (layers). Does not: draw them (the loop does).
#pragma once

#include "com/quorvel/EnginePart.h"

namespace quorvel {

struct EngineLayers {
  // Registers the layer tables by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

}  // namespace quorvel
