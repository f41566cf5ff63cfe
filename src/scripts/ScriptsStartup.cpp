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
#include "scripts/screens/CardScreens.h"
#include "scripts/screens/DialogueScenes.h"
#include "scripts/screens/ResultScene.h"
#include "scripts/screens/TitleScenes.h"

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

  // The start-up, title, story, card, dialogue and result screens.
  runtime::registerClasses<SceneEvents_44, SceneEvents_57>();
  runtime::registerClasses<SceneEvents_41, SceneEvents_58, SceneEvents_59>();
  runtime::registerClasses<SceneEvents_60, SceneEvents_61, SceneEvents_62, SceneEvents_63, SceneEvents_64>();
  runtime::registerClasses<SceneEvents_65, SceneEvents_66, SceneEvents_67, SceneEvents_68>();
  runtime::registerClasses<SceneEvents_1>();
}

}  // namespace scripts
