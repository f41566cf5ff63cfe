/*
 * Registers the key and text event classes with the runtime, so both can be constructed and their
 * fields reached by name.
 */
#include "kit/events/KeyboardEvent.h"

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(KeyboardEvent, "kit.events.KeyboardEvent", Event) {
  // The auto-repeat flag is no constructor argument: it starts false and is set through its field.
  c.constructor<std::string, bool, bool, int, int, int, bool, bool, bool>()
      .field("charCode", &KeyboardEvent::charCode)
      .field("keyCode", &KeyboardEvent::keyCode)
      .field("keyLocation", &KeyboardEvent::keyLocation)
      .field("ctrlKey", &KeyboardEvent::ctrlKey)
      .field("altKey", &KeyboardEvent::altKey)
      .field("shiftKey", &KeyboardEvent::shiftKey)
      .field("repeat", &KeyboardEvent::repeat);
}

HELIX_DEFINE_CLASS(TextEvent, "kit.events.TextEvent", Event) {
  c.constructor<std::string, bool, bool, std::string>().field("text", &TextEvent::text);
}

}  // namespace kit
