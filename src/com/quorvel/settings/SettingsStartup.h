// Start-up of the settings: registers the configuration, the scale modes
// and the physics mode by name.
//
// Depends on: the settings classes. Does not: load the configuration, nor
// register who reacts to a reloaded one (the layers that react do).
#pragma once

namespace quorvel::settings {

void startup();

}  // namespace quorvel::settings
