/*
 * Registers the actor scripts through two routes. Types that share one class and differ by a table
 * row go through their family's own function, while types with a class of their own are handed to
 * registerClasses here. A new actor type needs an entry in one of the two.
 */
#include "scripts/actors/ActorsStartup.h"

#include "runtime/Class.h"
#include "scripts/actors/ActorsWithoutEvents.h"
#include "scripts/actors/CornerMarker.h"
#include "scripts/actors/CounterReset.h"
#include "scripts/actors/InterfaceActors.h"
#include "scripts/actors/LateLevelPlayer.h"
#include "scripts/actors/OrbitingActors.h"
#include "scripts/actors/ShareButtons.h"
#include "scripts/actors/SteeredActors.h"

namespace scripts::actors {

void registerActorScripts() {
  registerActorsWithoutEvents();
  runtime::registerClasses<ActorEvents_93>();
  runtime::registerClasses<ActorEvents_96>();
  registerOrbitingActors();
  registerSteeredActors();
  runtime::registerClasses<ActorEvents_235, ActorEvents_237, ActorEvents_242>();
  // The late levels' player actor.
  runtime::registerClasses<ActorEvents_81>();
  registerShareButtons();
}

}  // namespace scripts::actors
