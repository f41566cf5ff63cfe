/*
 * Registers the touch event class with the runtime, so its contact id, position and pressure can
 * be reached by name.
 */
#include "kit/events/TouchEvent.h"

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(TouchEvent, "kit.events.TouchEvent", Event) {
  c.constructor<std::string, bool, bool, int, double, double, double>()
      .field("touchPointID", &TouchEvent::touchPointID)
      .field("stageX", &TouchEvent::stageX)
      .field("stageY", &TouchEvent::stageY)
      .field("pressure", &TouchEvent::pressure);
}

}  // namespace kit
