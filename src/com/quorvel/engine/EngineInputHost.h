// The engine as the input sees it (input::InputHost): the game's stage and
// the running engine's root, listener lists and key poll, read afresh at
// every call, so that one host serves every engine the process makes; the
// screen is the engine's live metrics. Engine::create hands it to the input.
//
// Depends on: Engine, its screen and listener parts. Does not: own anything.
#pragma once

#include "com/quorvel/input/InputHost.h"

namespace quorvel::engine {

// Made on first use.
input::InputHost& engineInputHost();

}  // namespace quorvel::engine
