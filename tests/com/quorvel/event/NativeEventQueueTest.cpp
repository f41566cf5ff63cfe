/*
 * Checks how keyboard events wait in an EventMaster and reach a NativeListener. Events are created
 * and queued by name, and checkEvents then calls the listener's function for those of its kind.
 * Checking does not use the events up; clear() empties the queue.
 */
#include <gtest/gtest.h>

#include "com/quorvel/event/EventStartup.h"
#include "com/quorvel/event/QuorvelEvent.h"
#include "runtime/Runtime.h"

namespace {

using namespace quorvel::event;
using runtime::Dynamic;

class NativeEventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { startup(); }
  // Events are made and queued by name, as the script API does.
  void queue(int kind, const char* text = nullptr) {
    // Without a text the event is constructed from its kind alone, and the listener later hears an
    // empty string.
    std::vector<Dynamic> args = {kind};
    if (text) args.push_back(text);
    Dynamic event = runtime::createInstance("com.quorvel.event.QuorvelEvent", args);
    const Dynamic callArgs[] = {event};
    Dynamic(events).callMethod("addKeyboardEvent", callArgs);
  }
  // Made anew for each test, so no events carry over.
  std::shared_ptr<EventMaster> events = std::make_shared<EventMaster>();
};

// The event of the other kind sits between two matching ones, so both the filter and the order are
// tested.
TEST_F(NativeEventQueueTest, DeliversOnlyItsKindInQueueOrder) {
  queue(QuorvelEvent::KEYBOARD_DONE, "first");
  queue(QuorvelEvent::KEYBOARD_SHOW, "shown");
  queue(QuorvelEvent::KEYBOARD_DONE);
  std::vector<std::string> heard;
  NativeListener listener(EventMaster::TYPE_KEYBOARD, QuorvelEvent::KEYBOARD_DONE,
                          Dynamic::function([&](runtime::Args a) {
                            heard.push_back(a[0].toString());
                            return Dynamic();
                          }));
  listener.checkEvents(events);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", ""}));
  listener.checkEvents(events);  // events stay queued until cleared
  // Two matching events, delivered by each of the two checks.
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(NativeEventQueueTest, ClearEmptiesTheSameArrays) {
  queue(QuorvelEvent::KEYBOARD_DONE, "x");
  // Holds on to the array itself. After clear() it must be the same array with length 0, so anyone
  // who kept it sees it emptied.
  Dynamic before = events->eventTable.asIntMap().items.at(EventMaster::TYPE_KEYBOARD);
  events->clear();
  EXPECT_EQ(events->eventTable.asIntMap().items.at(EventMaster::TYPE_KEYBOARD).identity(), before.identity());
  EXPECT_EQ(before.length(), 0u);
  int calls = 0;
  NativeListener listener(EventMaster::TYPE_KEYBOARD, QuorvelEvent::KEYBOARD_DONE,
                          Dynamic::function([&](runtime::Args) { return ++calls; }));
  listener.checkEvents(events);
  EXPECT_EQ(calls, 0);
}

TEST_F(NativeEventQueueTest, OtherMetaTypesAreNeverCalledAndErrorsPassOut) {
  queue(QuorvelEvent::KEYBOARD_DONE, "x");
  // The same array is put under key 9, so a matching event is there to be found, and only the
  // listener's type can keep the count at 0.
  events->eventTable.asIntMap().items[9] = events->eventTable.asIntMap().items.at(EventMaster::TYPE_KEYBOARD);
  int calls = 0;
  NativeListener other(9, QuorvelEvent::KEYBOARD_DONE, Dynamic::function([&](runtime::Args) { return ++calls; }));
  other.checkEvents(events);
  EXPECT_EQ(calls, 0);
  NativeListener failing(EventMaster::TYPE_KEYBOARD, QuorvelEvent::KEYBOARD_DONE,
                         Dynamic::function([](runtime::Args) -> Dynamic { throw runtime::Error("boom"); }));
  EXPECT_THROW(failing.checkEvents(events), runtime::Error);
}

}  // namespace
