// The start-up list of the top folder: the preloader and the two classes
// the game data names beside it.
//
// Depends on: the folder's script classes. Does not: register any other
// folder's (ScriptsStartup calls each folder's list in turn).
#pragma once

namespace scripts {

void registerPreloaderScripts();

}  // namespace scripts
