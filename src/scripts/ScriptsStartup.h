// The game's start-up list: registers every script class of the game by
// its dotted name, so that behaviours make them by class name.
//
// Depends on: every game script. Does not: make any script.
#pragma once

namespace scripts {

void startup();

}  // namespace scripts
