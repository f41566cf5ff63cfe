// Start-up of the behaviour runtime: registers the scripts' base classes,
// the behaviour manager and timed tasks by name, and the script API's
// class-wide values with the restart registry.
//
// Depends on: the behaviour runtime. Does not: create any behaviour.
#pragma once

namespace quorvel::behavior {

void startup();

}  // namespace quorvel::behavior
