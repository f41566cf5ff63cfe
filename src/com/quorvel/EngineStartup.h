// The engine layer's start-up: registers the engine's classes by name.
//
// Depends on: runtime. Does not: create the engine.
#pragma once

namespace quorvel {

void startup();

}  // namespace quorvel
