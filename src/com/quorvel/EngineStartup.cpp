#include "com/quorvel/EngineStartup.h"

#include "com/quorvel/Engine.h"
#include "com/quorvel/EngineRoot.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/Class.h"

namespace quorvel {

void startup() { runtime::registerClasses<Engine, EngineRoot, models::SoundChannel, utils::Utils>(); }

}  // namespace quorvel
