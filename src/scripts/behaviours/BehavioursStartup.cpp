/*
 * Hands the behaviour classes of the included headers to the runtime, in three calls that take the
 * classes as template arguments and no run-time values. No behaviour object is created here. Game
 * data attaches the behaviours later, so this has to run at start-up, ahead of the scenes that use
 * them.
 */
#include "scripts/behaviours/BehavioursStartup.h"

#include "runtime/Class.h"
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

namespace scripts::behaviours {

void registerBehaviourScripts() {
  // This function covers only the classes named in its lists; including a header does not add one.
  // A new behaviour needs both the include and an entry.
  runtime::registerClasses<Design_2_2_FaceMouse>();
  // Movement, bounds, firing, buttons, the screen.
  runtime::registerClasses<
      Design_7_7_8WayMovement, Design_6_6_StayInBounds, Design_91_91_movetocenter, Design_25_25_StayinCircleRegion,
      Design_24_24_RandomMovement, Design_1_1_FireBullet, Design_136_136_OnScreenButton, Design_166_166_AnchortoScreen,
      Design_165_165_CannotExitScreen, Design_167_167_Fullscreenmodeafteeclick, Design_176_176_OpenURLModified>();
  // The bonus round's surroundings: its counters, the game's reset after
  // idling and the name-entry screen's text field.
  runtime::registerClasses<Design_12_12_Countdown, Design_154_154_Countup, Design_132_132_ResetGame,
                           Design_174_174_TextInput>();
}

}  // namespace scripts::behaviours
