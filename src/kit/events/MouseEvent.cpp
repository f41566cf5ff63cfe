/*
 * Registers the mouse event class with the runtime under its script name, with its constructor's
 * types and its fields.
 */
#include "kit/events/MouseEvent.h"

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(MouseEvent, "kit.events.MouseEvent", Event) {
  // The modifier keys are not constructor arguments; they start false.
  c.constructor<std::string, bool, bool, double, double, bool, int>()
      .field("stageX", &MouseEvent::stageX)
      .field("stageY", &MouseEvent::stageY)
      .field("buttonDown", &MouseEvent::buttonDown)
      .field("delta", &MouseEvent::delta)
      .field("ctrlKey", &MouseEvent::ctrlKey)
      .field("altKey", &MouseEvent::altKey)
      .field("shiftKey", &MouseEvent::shiftKey);
}

}  // namespace kit
