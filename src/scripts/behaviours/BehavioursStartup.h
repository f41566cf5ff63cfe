// The start-up list of the reusable behaviours the game data attaches to
// actors and scenes.
//
// Depends on: the folder's script classes. Does not: register any other
// folder's (ScriptsStartup calls each folder's list in turn).
#pragma once

namespace scripts::behaviours {

void registerBehaviourScripts();

}  // namespace scripts::behaviours
