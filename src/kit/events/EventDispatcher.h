// EventDispatcher: listeners by event type, called in order of priority
// (higher first) and, within one priority, of registration.
//
// A listener is a function value called with the event. Adding the same
// function for the same type and phase again changes nothing. Dispatch walks
// a snapshot of the listeners, so a listener may add or remove listeners
// while it runs. Errors a listener throws are not caught here.
//
// Depends on: runtime, Event. Does not: bubble (display objects add that).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/events/Event.h"
#include "runtime/Object.h"

namespace kit {

class EventDispatcher : public runtime::Object {
  HELIX_CLASS(EventDispatcher)
 public:
  void addEventListener(const std::string& type, const runtime::Dynamic& listener, bool useCapture = false,
                        int priority = 0, bool useWeakReference = false);
  void removeEventListener(const std::string& type, const runtime::Dynamic& listener, bool useCapture = false);
  bool hasEventListener(const std::string& type) const;
  // Dispatches to this object (and, for display objects, up the tree for a
  // bubbling event); false when a listener prevented the default.
  virtual bool dispatchEvent(const EventPtr& event);

  // A function value from C++ code; keep it to remove the listener again.
  static runtime::Dynamic listener(std::function<void(Event&)> fn);

 protected:
  // Calls this object's own listeners for the event's type.
  void invokeListeners(const EventPtr& event, bool capturePhase);

 private:
  struct Entry {
    std::string type;
    runtime::Dynamic fn;
    bool useCapture;
    int priority;
  };
  std::vector<Entry> entries_;
};

}  // namespace kit
