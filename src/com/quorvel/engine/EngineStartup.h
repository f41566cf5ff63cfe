// The engine layer's start-up: registers the engine's classes by name, the
// engine's reaction to a reloaded configuration, and what a restart of the
// game resets in this layer.
//
// Depends on: runtime. Does not: create the engine.
#pragma once

namespace quorvel::engine {

void startup();

}  // namespace quorvel::engine
