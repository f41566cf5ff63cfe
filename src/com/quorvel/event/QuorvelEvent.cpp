/*
 * Queues events under an integer meta type and replays them to script callbacks. EventMaster owns
 * the table and appends to its keyboard queue; NativeListener reads that queue and filters it by
 * event type. Reading removes nothing, so the same events are delivered again on the next check
 * until clear is called.
 */
#include "com/quorvel/event/QuorvelEvent.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::event {

HELIX_DEFINE_CLASS(QuorvelEvent, "com.quorvel.event.QuorvelEvent", runtime::Object) {
  c.constructor<int, std::string>()
      .field("type", &QuorvelEvent::type)
      .field("data1", &QuorvelEvent::data1)
      .staticProperty("KEYBOARD_EVENT", [] { return KEYBOARD_EVENT; })
      .staticProperty("KEYBOARD_DONE", [] { return KEYBOARD_DONE; })
      .staticProperty("KEYBOARD_SHOW", [] { return KEYBOARD_SHOW; })
      .staticProperty("KEYBOARD_HIDE", [] { return KEYBOARD_HIDE; });
}

HELIX_DEFINE_CLASS(EventMaster, "com.quorvel.event.EventMaster", runtime::Object) {
  c.constructor<>()
      .field("eventTable", &EventMaster::eventTable)
      .method("addKeyboardEvent", &EventMaster::addKeyboardEvent)
      .method("clear", &EventMaster::clear)
      .staticProperty("TYPE_KEYBOARD", [] { return TYPE_KEYBOARD; });
}

HELIX_DEFINE_CLASS(NativeListener, "com.quorvel.event.NativeListener", runtime::Object) {
  c.constructor<int, int, runtime::Dynamic>()
      .field("metaType", &NativeListener::metaType)
      .field("type", &NativeListener::type)
      .field("fn", &NativeListener::fn)
      .method("checkEvents", &NativeListener::checkEvents);
}

EventMaster::EventMaster() : eventTable(runtime::Dynamic::intMap()) {
  // The keyboard queue exists from the start, so a listener that checks before the first event
  // finds an empty array.
  eventTable.asIntMap().items[TYPE_KEYBOARD] = runtime::Dynamic::array();
}

void EventMaster::addKeyboardEvent(const std::shared_ptr<QuorvelEvent>& event) {
  runtime::checked(event);
  auto& queues = eventTable.asIntMap().items;
  auto queue = queues.find(TYPE_KEYBOARD);
  // Scripts can write eventTable, so the keyboard entry may be gone by now; it is made again
  // instead of being assumed.
  if (queue == queues.end()) queue = queues.insert({TYPE_KEYBOARD, runtime::Dynamic::array()}).first;
  queue->second.asArray().items.push_back(event);
}

void EventMaster::clear() {
  for (auto& [metaType, queue] : eventTable.asIntMap().items) {
    if (queue.isArray()) queue.asArray().items.clear();
  }
}

void NativeListener::checkEvents(const std::shared_ptr<EventMaster>& events) {
  runtime::checked(events);
  const auto& queues = events->eventTable.asIntMap().items;
  auto queue = queues.find(metaType);
  if (queue == queues.end() || !queue->second.isArray()) return;
  // Other meta types deliver nothing, even when a script has put an array under them.
  if (metaType != EventMaster::TYPE_KEYBOARD) return;
  // Index walk with the length read each time: fn may queue more events.
  const auto& list = queue->second.asArray().items;
  for (size_t i = 0; i < list.size(); ++i) {
    // This local pointer keeps the event alive while fn runs, even if fn clears the queue; the
    // length is then 0 and the loop ends.
    auto event = list[i].as<QuorvelEvent>();
    if (!event || event->type != type) continue;
    fn(event->data1);
  }
}

}  // namespace quorvel::event
