#include "scripts/ScriptsStartup.h"

#include "scripts/PreloaderStartup.h"
#include "scripts/actors/ActorsStartup.h"
#include "scripts/behaviours/BehavioursStartup.h"
#include "scripts/levels/LevelsStartup.h"
#include "scripts/phage/PhageStartup.h"
#include "scripts/screens/ScreensStartup.h"

namespace scripts {

// Each folder registers its own classes; README.md beside this file maps
// every dotted name to its file. A class no list registers is one the game
// data names in vain ("Could not init Behavior"). The registry is keyed by
// name, so the order of the folders does not show.
void startup() {
  registerPreloaderScripts();
  levels::registerLevelScripts();
  actors::registerActorScripts();
  behaviours::registerBehaviourScripts();
  phage::registerPhageScripts();
  screens::registerScreenScripts();
}

}  // namespace scripts
