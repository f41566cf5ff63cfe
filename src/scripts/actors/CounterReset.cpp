/*
 * A script without state of its own: init only writes the shared game attribute.
 */
#include "scripts/actors/CounterReset.h"

namespace scripts::actors {

HELIX_DEFINE_SCRIPT(ActorEvents_93, quorvel::api::GameActorScript) {}

void ActorEvents_93::init() { setGameAttribute("Counter Variable", runtime::Dynamic(0)); }

}  // namespace scripts::actors
