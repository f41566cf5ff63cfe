/*
 * Stores listeners in one list ordered by falling priority and calls those that match an event's
 * type and phase. Adding keeps the order and drops duplicates, so a dispatch can walk the list
 * from front to back. The walk uses a copy, which lets listeners add or remove entries while it
 * runs.
 */
#include "kit/events/EventDispatcher.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

using runtime::Dynamic;

HELIX_DEFINE_CLASS(EventDispatcher, "kit.events.EventDispatcher", runtime::Object) {
  c.constructor<>()
      .method("addEventListener", &EventDispatcher::addEventListener)
      .method("removeEventListener", &EventDispatcher::removeEventListener)
      .method("hasEventListener", &EventDispatcher::hasEventListener)
      .method("dispatchEvent", &EventDispatcher::dispatchEvent);
}

namespace {
// Values with an identity are compared by it; a value without one falls back to plain equality.
bool sameFunction(const Dynamic& a, const Dynamic& b) { return a.identity() ? a.identity() == b.identity() : a == b; }
}  // namespace

Dynamic EventDispatcher::listener(std::function<void(Event&)> fn) {
  return Dynamic::function([fn = std::move(fn)](runtime::Args args) {
    // A missing argument or a value that is not an Event raises a null reference error before `fn`
    // runs.
    auto event = args.empty() ? nullptr : args[0].as<Event>();
    if (!event) runtime::throwNullReference();
    fn(*event);
    return Dynamic();
  });
}

void EventDispatcher::addEventListener(const std::string& type, const Dynamic& fn, bool useCapture, int priority,
                                       bool) {
  if (!fn.isFunction()) runtime::throwNullFunction();
  // Adding the same function again for the same type and phase changes nothing, so a new priority
  // is ignored; remove it first to change that.
  for (const auto& e : entries_)
    if (e.type == type && e.useCapture == useCapture && sameFunction(e.fn, fn)) return;
  // Inserts before the first lower priority, so equal ones run in the order they were added. With
  // priorities 5, 0, 0, a new 3 goes to index 1 and a new 0 to the end.
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.priority < priority; });
  entries_.insert(at, Entry{type, fn, useCapture, priority});
}

void EventDispatcher::removeEventListener(const std::string& type, const Dynamic& fn, bool useCapture) {
  std::erase_if(entries_,
                [&](const Entry& e) { return e.type == type && e.useCapture == useCapture && sameFunction(e.fn, fn); });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::invokeListeners(const EventPtr& event, bool capturePhase) {
  // The copies also keep a function alive while it removes itself. A listener added during the
  // dispatch is not in this list and waits for the next one.
  std::vector<Dynamic> snapshot;
  for (const auto& e : entries_)
    if (e.type == event->type && e.useCapture == capturePhase) snapshot.push_back(e.fn);
  if (snapshot.empty()) return;
  event->currentTarget = this;
  const Dynamic arg(std::static_pointer_cast<runtime::Object>(event));
  for (const auto& fn : snapshot) {
    // A listener removed by an earlier one in this dispatch is not called.
    const bool stillThere = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.type == event->type && e.useCapture == capturePhase && sameFunction(e.fn, fn);
    });
    if (!stillThere) continue;
    fn(arg);
    // Tested after the call, so the listener that asks for the stop is the last to run.
    if (event->immediateStopped()) break;
  }
}

bool EventDispatcher::dispatchEvent(const EventPtr& event) {
  if (!event) runtime::throwNullReference();
  event->target = this;
  // Runs the listeners added with useCapture false.
  invokeListeners(event, false);
  // False tells the caller that a listener cancelled the default action.
  return !event->isDefaultPrevented();
}

}  // namespace kit
