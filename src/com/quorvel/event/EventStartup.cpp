/*
 * Hands the three event classes to the runtime's class registry in one call.
 */
#include "com/quorvel/event/EventStartup.h"

#include "com/quorvel/event/QuorvelEvent.h"
#include "runtime/Class.h"

namespace quorvel::event {

void startup() { runtime::registerClasses<QuorvelEvent, EventMaster, NativeListener>(); }

}  // namespace quorvel::event
