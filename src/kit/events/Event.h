// Display events: a type name with the bubbling and cancel flags, and the
// objects it is dispatched to. FullScreenEvent adds the full-screen state.
//
// Depends on: runtime. Does not: dispatch itself (EventDispatcher does).
#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"

namespace kit {

// Carries the state of one dispatch between a dispatcher and its listeners. The dispatcher writes
// the target pointers, listeners set flags through the methods, and the dispatcher reads those
// flags to decide whether to go on and what to return. Nothing here clears a flag, so an event
// that is dispatched again keeps the stops and cancels of its first run.
class EventDispatcher;

class Event : public runtime::Object {
  HELIX_CLASS(Event)
 public:
  // Types are matched by their text, so a custom event can use a string that is not listed here.
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ADDED = "added";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* PROGRESS = "progress";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

  std::string type;
  bool bubbles;
  bool cancelable;
  // Plain pointers: an event lives only while it is dispatched.
  EventDispatcher* target = nullptr;
  // The object whose listeners are running, set by invokeListeners() once it has found a match.
  EventDispatcher* currentTarget = nullptr;

  void stopPropagation() { propagationStopped_ = true; }
  // Sets both flags, since an immediate stop includes the ordinary one. The immediate flag also
  // ends the loop over the current object's remaining listeners.
  void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
  // Ignored unless the event was built as cancelable; dispatchEvent() then still returns true.
  void preventDefault() {
    if (cancelable) defaultPrevented_ = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  bool propagationStopped() const { return propagationStopped_; }
  bool immediateStopped() const { return immediateStopped_; }

 private:
  bool propagationStopped_ = false;
  bool immediateStopped_ = false;
  bool defaultPrevented_ = false;
};
using EventPtr = std::shared_ptr<Event>;

class FullScreenEvent : public Event {
  HELIX_CLASS(FullScreenEvent)
 public:
  static constexpr const char* FULL_SCREEN = "fullScreen";
  FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false, bool fullScreen = false,
                  bool interactive = false)
      : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}
  bool fullScreen;
  bool interactive;
};

// Built with the default flags, so it neither bubbles nor can be cancelled.
class ProgressEvent : public Event {
  HELIX_CLASS(ProgressEvent)
 public:
  ProgressEvent(std::string type, double bytesLoaded, double bytesTotal)
      : Event(std::move(type)), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}
  // A double holds whole byte counts exactly up to 2^53, well past the range of a 32-bit int.
  double bytesLoaded;
  double bytesTotal;
};

}  // namespace kit
