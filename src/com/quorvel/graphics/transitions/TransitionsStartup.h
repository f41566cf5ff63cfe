// Start-up of the scene transitions: registers the base and the nine kinds
// by name, so that scripts create them with their constructor arguments.
//
// Depends on: the transition classes. Does not: make any transition.
#pragma once

namespace quorvel::graphics::transitions {

void startup();

}  // namespace quorvel::graphics::transitions
