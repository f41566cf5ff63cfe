// The start-up list of the levels: the level scenes of the four phases and
// the bonus round, each registered by its dotted name.
//
// Depends on: the folder's script classes. Does not: register any other
// folder's (ScriptsStartup calls each folder's list in turn).
#pragma once

namespace scripts::levels {

void registerLevelScripts();

}  // namespace scripts::levels
