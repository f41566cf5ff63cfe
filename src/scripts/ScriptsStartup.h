// The game's start-up list: every script class of the game, registered by
// its dotted name before the engine starts, so that the game data's
// behaviours find their classes.
//
// Depends on: every script folder. Does not: create scripts.
#pragma once

namespace scripts {

void startup();

}  // namespace scripts
