/*
 * Registers the folder's script classes: the genome family first, then the parts with the
 * assembled phage, then the defensive protein.
 */
#include "scripts/phage/PhageStartup.h"

#include "runtime/Class.h"
#include "scripts/phage/DefensiveProtein.h"
#include "scripts/phage/PhageParts.h"
#include "scripts/phage/ViralGenomes.h"

namespace scripts::phage {

void registerPhageScripts() {
  registerViralGenomes();
  registerPhageParts();
  runtime::registerClasses<ActorEvents_198>();
}

}  // namespace scripts::phage
