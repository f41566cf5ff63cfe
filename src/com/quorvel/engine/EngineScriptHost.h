// The engine as the scripts' own operations see it (behavior::ScriptHost):
// the listener tables, the task list and the scene's behaviour manager of
// the engine the scripts work on (Script::s.engine), read afresh at every
// call, so that one host serves every engine the process makes.
// Engine::create hands it to the behaviour runtime.
//
// Depends on: Engine, its loop, scene switch and listener parts. Does not:
// own anything.
#pragma once

#include "com/quorvel/behavior/ScriptHost.h"

namespace quorvel::engine {

// Made on first use.
behavior::ScriptHost& engineScriptHost();

}  // namespace quorvel::engine
