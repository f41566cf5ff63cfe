/*
 * Registers the event classes with the runtime so that scripts can create events, read their
 * fields and stop or cancel them. Fields are exposed read-only; script code changes an event's
 * state through the registered methods.
 */
#include "kit/events/Event.h"

#include "kit/events/EventDispatcher.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

// The two targets are plain pointers in C++, so their getters wrap the object's self() and give a
// null value while the pointer is unset, as before a dispatch.
HELIX_DEFINE_CLASS(Event, "kit.events.Event", runtime::Object) {
  c.constructor<std::string, bool, bool>()
      .readOnly("type", &Event::type)
      .readOnly("bubbles", &Event::bubbles)
      .readOnly("cancelable", &Event::cancelable)
      .property(
          "target", [](Event& e) { return e.target ? runtime::Dynamic(e.target->self()) : runtime::Dynamic(); },
          [](Event&, const runtime::Dynamic&) { runtime::throwText("Field target of Event is read-only"); })
      .property(
          "currentTarget",
          [](Event& e) { return e.currentTarget ? runtime::Dynamic(e.currentTarget->self()) : runtime::Dynamic(); },
          [](Event&, const runtime::Dynamic&) { runtime::throwText("Field currentTarget of Event is read-only"); })
      .method("stopPropagation", &Event::stopPropagation)
      .method("stopImmediatePropagation", &Event::stopImmediatePropagation)
      .method("preventDefault", &Event::preventDefault)
      .method("isDefaultPrevented", &Event::isDefaultPrevented);
}

// Constructor arguments follow the C++ order: type, bubbles, cancelable, fullScreen, interactive.
HELIX_DEFINE_CLASS(FullScreenEvent, "kit.events.FullScreenEvent", Event) {
  c.constructor<std::string, bool, bool, bool, bool>()
      .readOnly("fullScreen", &FullScreenEvent::fullScreen)
      .readOnly("interactive", &FullScreenEvent::interactive);
}

// Registers just the two counts and no constructor of its own.
HELIX_DEFINE_CLASS(ProgressEvent, "kit.events.ProgressEvent", Event) {
  c.readOnly("bytesLoaded", &ProgressEvent::bytesLoaded).readOnly("bytesTotal", &ProgressEvent::bytesTotal);
}

}  // namespace kit
