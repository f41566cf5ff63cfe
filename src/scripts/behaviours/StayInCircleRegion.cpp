/*
 * Defines the script's declaration with an empty body, adding no names.
 */
#include "scripts/behaviours/StayInCircleRegion.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_25_25_StayinCircleRegion, quorvel::api::GameActorScript) {}

}  // namespace scripts::behaviours
