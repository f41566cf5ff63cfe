// Start-up of the input: registers the controls, keys and joysticks by
// name, and what a restart makes input forget.
//
// Depends on: the input classes. Does not: listen to the stage (the engine
// enables input).
#pragma once

namespace quorvel::input {

void startup();

}  // namespace quorvel::input
