// The native-event queue: events from outside the display list (the
// on-screen keyboard) queued by kind for listeners of the game logic.
//
// `QuorvelEvent` is one event, `EventMaster` holds the queued events by meta
// type, `NativeListener` hands a listener the queued events of its kind. The
// queue is reached by name only; emptying it is the caller's business.
#pragma once

#include <memory>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::event {

class QuorvelEvent : public runtime::Object {
  HELIX_CLASS(QuorvelEvent)
 public:
  static constexpr int KEYBOARD_EVENT = 400;
  static constexpr int KEYBOARD_DONE = 401;
  static constexpr int KEYBOARD_SHOW = 402;
  static constexpr int KEYBOARD_HIDE = 403;

  explicit QuorvelEvent(int type = 0, std::string data1 = "") : type(type), data1(std::move(data1)) {}
  int type;
  std::string data1;
};

class EventMaster : public runtime::Object {
  HELIX_CLASS(EventMaster)
 public:
  static constexpr int TYPE_KEYBOARD = 4;

  EventMaster();
  // Meta type to an array of QuorvelEvent.
  runtime::Dynamic eventTable;

  void addKeyboardEvent(const std::shared_ptr<QuorvelEvent>& event);
  // Empties each queue in place: the same arrays stay in the table.
  void clear();
};

class NativeListener : public runtime::Object {
  HELIX_CLASS(NativeListener)
 public:
  NativeListener(int metaType = 0, int type = 0, runtime::Dynamic fn = {})
      : metaType(metaType), type(type), fn(std::move(fn)) {}
  int metaType;
  int type;
  runtime::Dynamic fn;

  // Calls fn with the text of each queued event of this listener's kind, in
  // queue order. Not guarded: an error thrown by fn leaves this call.
  void checkEvents(const std::shared_ptr<EventMaster>& events);
};

}  // namespace quorvel::event
