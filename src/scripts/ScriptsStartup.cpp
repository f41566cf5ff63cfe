#include "scripts/ScriptsStartup.h"

#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "scripts/QuorvelPreloader.h"
#include "scripts/actors/ActorsWithoutEvents.h"
#include "scripts/actors/CornerMarker.h"
#include "scripts/actors/CounterReset.h"
#include "scripts/actors/OrbitingActors.h"
#include "scripts/actors/SteeredActors.h"
#include "scripts/behaviours/FaceMouse.h"
#include "scripts/levels/PhaseTwoLevels.h"

namespace scripts {

// One line per class or family; a class that is not listed here is one the
// game data names in vain ("Could not init Behavior").
void startup() {
  runtime::registerClasses<QuorvelPreloader, SplashBox, MyScripts>();

  runtime::registerClasses<SceneEvents_9, SceneEvents_10, SceneEvents_11, SceneEvents_51>();

  actors::registerActorsWithoutEvents();
  runtime::registerClasses<actors::ActorEvents_93>();
  runtime::registerClasses<actors::ActorEvents_96>();
  actors::registerOrbitingActors();
  actors::registerSteeredActors();

  runtime::registerClasses<behaviours::Design_2_2_FaceMouse>();
}

}  // namespace scripts
