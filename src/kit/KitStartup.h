// The kit layer's start-up: registers the kit's classes by name.
//
// Depends on: runtime. Does not: create a window or touch SDL.
#pragma once

namespace kit {

void startup();

}  // namespace kit
