#include "scripts/ScriptsStartup.h"

#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "scripts/QuorvelPreloader.h"
#include "scripts/actors/ActorsWithoutEvents.h"
#include "scripts/actors/CornerMarker.h"
#include "scripts/actors/CounterReset.h"
#include "scripts/actors/InterfaceActors.h"
#include "scripts/actors/LateLevelPlayer.h"
#include "scripts/actors/OrbitingActors.h"
#include "scripts/actors/ShareButtons.h"
#include "scripts/actors/SteeredActors.h"
#include "scripts/behaviours/AnchorToScreen.h"
#include "scripts/behaviours/CannotExitScreen.h"
#include "scripts/behaviours/Counters.h"
#include "scripts/behaviours/EightWayMovement.h"
#include "scripts/behaviours/FaceMouse.h"
#include "scripts/behaviours/FireBullet.h"
#include "scripts/behaviours/FullScreenToggle.h"
#include "scripts/behaviours/MoveToCentre.h"
#include "scripts/behaviours/OnScreenButton.h"
#include "scripts/behaviours/RandomMovement.h"
#include "scripts/behaviours/ResetGame.h"
#include "scripts/behaviours/StayInBounds.h"
#include "scripts/behaviours/StayInCircleRegion.h"
#include "scripts/behaviours/TextInput.h"
#include "scripts/behaviours/UrlLists.h"
#include "scripts/levels/BonusRound.h"
#include "scripts/levels/PhaseFourLevels.h"
#include "scripts/levels/PhaseOneLevels.h"
#include "scripts/levels/PhaseThreeLevels.h"
#include "scripts/levels/PhaseTwoLevels.h"
#include "scripts/phage/DefensiveProtein.h"
#include "scripts/phage/PhageParts.h"
#include "scripts/phage/ViralGenomes.h"
#include "scripts/screens/CardScreens.h"
#include "scripts/screens/DialogueScenes.h"
#include "scripts/screens/GameWonScenes.h"
#include "scripts/screens/NameEntryScene.h"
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
  runtime::registerClasses<actors::ActorEvents_235, actors::ActorEvents_237, actors::ActorEvents_242>();

  runtime::registerClasses<behaviours::Design_2_2_FaceMouse>();

  // The reusable behaviours: movement, bounds, firing, buttons, the screen.
  runtime::registerClasses<
      behaviours::Design_7_7_8WayMovement, behaviours::Design_6_6_StayInBounds, behaviours::Design_91_91_movetocenter,
      behaviours::Design_25_25_StayinCircleRegion, behaviours::Design_24_24_RandomMovement,
      behaviours::Design_1_1_FireBullet, behaviours::Design_136_136_OnScreenButton,
      behaviours::Design_166_166_AnchortoScreen, behaviours::Design_165_165_CannotExitScreen,
      behaviours::Design_167_167_Fullscreenmodeafteeclick, behaviours::Design_176_176_OpenURLModified>();
  // The phage's life cycle: the genomes, the parts and the phage they make,
  // and the levels of phase 1.
  phage::registerViralGenomes();
  phage::registerPhageParts();
  runtime::registerClasses<SceneEvents_0, SceneEvents_7, SceneEvents_8, SceneEvents_45>();
  // The start-up, title, story, card, dialogue and result screens.
  runtime::registerClasses<SceneEvents_44, SceneEvents_57>();
  runtime::registerClasses<SceneEvents_41, SceneEvents_58, SceneEvents_59>();
  runtime::registerClasses<SceneEvents_60, SceneEvents_61, SceneEvents_62, SceneEvents_63, SceneEvents_64>();
  runtime::registerClasses<SceneEvents_65, SceneEvents_66, SceneEvents_67, SceneEvents_68>();
  runtime::registerClasses<SceneEvents_1>();
  // The end of the main game: the win-count scene and the game-won screen.
  runtime::registerClasses<SceneEvents_42, SceneEvents_43>();
  // The late levels' player actor and the genomes' defensive protein.
  runtime::registerClasses<actors::ActorEvents_81, phage::ActorEvents_198>();
  // The colour levels: phases 3 and 4.
  runtime::registerClasses<SceneEvents_14, SceneEvents_13, SceneEvents_15, SceneEvents_50>();
  runtime::registerClasses<SceneEvents_52, SceneEvents_53, SceneEvents_54, SceneEvents_55>();
  // The bonus round's surroundings: its counter, sharing the score, the
  // name-entry screen with its text field and its return after idling.
  runtime::registerClasses<behaviours::Design_12_12_Countdown, behaviours::Design_154_154_Countup,
                           behaviours::Design_132_132_ResetGame, behaviours::Design_174_174_TextInput>();
  actors::registerShareButtons();
  runtime::registerClasses<SceneEvents_69>();
  // The bonus round itself.
  runtime::registerClasses<SceneEvents_56>();
}

}  // namespace scripts
