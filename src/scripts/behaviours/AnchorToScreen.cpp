/*
 * Calls the actor's anchorToScreen once at init and adds no listener of its own.
 */
#include "scripts/behaviours/AnchorToScreen.h"

#include "com/quorvel/models/actor/Actor.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_166_166_AnchortoScreen, quorvel::api::GameActorScript) {}

void Design_166_166_AnchortoScreen::init() { actor->anchorToScreen(); }

}  // namespace scripts::behaviours
