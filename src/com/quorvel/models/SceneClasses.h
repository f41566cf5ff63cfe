// Registers the scene model, its definition classes and the physics mode
// by name (called by the engine's start-up).
#pragma once

namespace quorvel::models {

void registerSceneClasses();

}  // namespace quorvel::models
