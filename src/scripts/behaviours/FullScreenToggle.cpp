/*
 * Listens for mouse events on the actor and toggles full-screen mode on the pressed state alone,
 * so hovering or releasing does nothing. No state is kept here.
 */
#include "scripts/behaviours/FullScreenToggle.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "scripts/common/MouseStates.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_167_167_Fullscreenmodeafteeclick, quorvel::api::GameActorScript) {}

void Design_167_167_Fullscreenmodeafteeclick::init() {
  addMouseOverActorListener(actor, bound(*this, [](Design_167_167_Fullscreenmodeafteeclick&, runtime::Args args) {
                              if (mouseStateOf(args) == MOUSE_PRESSED) toggleFullScreen();
                            }));
}

}  // namespace scripts::behaviours
