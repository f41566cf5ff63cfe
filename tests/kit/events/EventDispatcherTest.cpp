/*
 * Registers listeners on an EventDispatcher, dispatches events and checks which listeners ran and
 * in what order. Most tests record calls in a local list or counter that the listeners capture by
 * reference, so dispatch has to happen while those locals live. The bubbling test uses sprites,
 * whose parent links give the event its path.
 */
#include "kit/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/display/Bitmap.h"

namespace {

using kit::Event;
using kit::EventDispatcher;

TEST(EventDispatcherTest, HigherPrioritiesRunFirstThenRegistrationOrder) {
  auto d = std::make_shared<EventDispatcher>();
  std::vector<std::string> order;
  auto add = [&](const std::string& name, int priority) {
    // The name is captured by copy because the parameter is gone by the time the listener runs.
    auto fn = EventDispatcher::listener([&order, name](Event&) { order.push_back(name); });
    d->addEventListener("resize", fn, false, priority);
    return fn;
  };
  add("low", -1);
  auto first = add("zero-a", 0);
  add("high", 5);
  add("zero-b", 0);
  // Were it registered anew, "zero-a" would appear twice or fall behind "zero-b".
  d->addEventListener("resize", first);  // the same function again changes nothing
  d->dispatchEvent(std::make_shared<Event>("resize"));
  EXPECT_EQ(order, (std::vector<std::string>{"high", "zero-a", "zero-b", "low"}));
}

TEST(EventDispatcherTest, ListenersRemovedDuringDispatchDoNotRunAndAddedOnesWaitForTheNext) {
  auto d = std::make_shared<EventDispatcher>();
  std::vector<std::string> order;
  // Declared before the first listener, which captures it by reference and reads it only during
  // dispatch, once it has been assigned below.
  runtime::Dynamic second;
  auto late = EventDispatcher::listener([&](Event&) { order.push_back("late"); });
  d->addEventListener("x", EventDispatcher::listener([&](Event&) {
                        order.push_back("first");
                        d->removeEventListener("x", second);
                        d->addEventListener("x", late);
                      }));
  second = EventDispatcher::listener([&](Event&) { order.push_back("second"); });
  d->addEventListener("x", second);
  d->dispatchEvent(std::make_shared<Event>("x"));
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  order.clear();
  d->dispatchEvent(std::make_shared<Event>("x"));
  // The first listener adds "late" again in this round, but it is already registered and so runs
  // once.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcherTest, BubblingEventsClimbTheDisplayTree) {
  auto parent = std::make_shared<kit::Sprite>();
  auto child = std::make_shared<kit::Sprite>();
  parent->addChild(child);
  int parentCalls = 0;
  parent->addEventListener("ping", EventDispatcher::listener([&](Event& e) {
                             ++parentCalls;
                             // The target stays the sprite that dispatched, even while the
                             // parent's listener runs.
                             EXPECT_EQ(e.target, child.get());
                           }));
  child->dispatchEvent(std::make_shared<Event>("ping", true));
  // Without the bubbles flag the event stops at the child, so the count stays at 1.
  child->dispatchEvent(std::make_shared<Event>("ping", false));
  EXPECT_EQ(parentCalls, 1);
}

TEST(EventDispatcherTest, OnlyCancelableEventsCanBePrevented) {
  auto d = std::make_shared<EventDispatcher>();
  d->addEventListener("exit", EventDispatcher::listener([](Event& e) { e.preventDefault(); }));
  // The last argument makes the event cancelable; dispatchEvent returns false once it has been
  // prevented.
  EXPECT_FALSE(d->dispatchEvent(std::make_shared<Event>("exit", false, true)));
  EXPECT_TRUE(d->dispatchEvent(std::make_shared<Event>("exit", false, false)));
}

}  // namespace
