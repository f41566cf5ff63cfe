#include "com/quorvel/settings/SettingsStartup.h"

#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/PhysicsMode.h"
#include "com/quorvel/settings/ScaleMode.h"
#include "runtime/Class.h"

namespace quorvel::settings {

// The configuration and the scale stay across a restart: the restart runs on
// them, so none of these has a restart hook.
void startup() { runtime::registerClasses<Config, ScaleMode, Scale, PhysicsMode>(); }

}  // namespace quorvel::settings
