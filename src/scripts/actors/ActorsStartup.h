// The start-up list of the actor-type scripts: the families built from
// tables and the actor types with a class of their own.
//
// Depends on: the folder's script classes. Does not: register any other
// folder's (ScriptsStartup calls each folder's list in turn).
#pragma once

namespace scripts::actors {

void registerActorScripts();

}  // namespace scripts::actors
