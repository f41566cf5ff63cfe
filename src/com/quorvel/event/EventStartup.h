// Start-up of the engine's events: registers the event, the event master
// and the native listener by name.
//
// Depends on: the event classes. Does not: dispatch anything.
#pragma once

namespace quorvel::event {

void startup();

}  // namespace quorvel::event
