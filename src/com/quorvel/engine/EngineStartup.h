// The engine layer's start-up: runs each folder's own start-up, which
// registers that folder's classes by name and its restart hooks, then the
// engine's own classes, its reaction to a reloaded configuration and its
// restart hook, last of this layer.
//
// Depends on: runtime and each folder's start-up. Does not: create the engine.
#pragma once

namespace quorvel::engine {

void startup();

}  // namespace quorvel::engine
