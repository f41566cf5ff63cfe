/*
 * Registers the engine layer's classes with the runtime in two steps: first the engine, root,
 * sound channel and utility classes listed here, then the event classes through their own
 * function. It creates no engine object.
 */
#include "com/quorvel/EngineStartup.h"

#include "com/quorvel/Engine.h"
#include "com/quorvel/EngineRoot.h"
#include "com/quorvel/event/QuorvelEvent.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/utils/ARGB.h"
#include "com/quorvel/utils/ColorDeficiencyTypes.h"
#include "com/quorvel/utils/ColorMatrix.h"
#include "com/quorvel/utils/RGB.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/Class.h"

namespace quorvel {

void startup() {
  runtime::registerClasses<Engine, EngineRoot, models::SoundChannel, utils::Utils, utils::ARGB, utils::RGB,
                           utils::ColorMatrix, utils::ColorDeficiencyTypes>();
  event::registerEventClasses();
}

}  // namespace quorvel
