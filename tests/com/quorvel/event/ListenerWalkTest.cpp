/*
 * Pins down how a walk over a listener list behaves when the listeners change that list, what each
 * listener receives, and which errors stop the walk. Walk builds a list of functions that log
 * their names. EngineListeners::invokeListeners then runs the list, and the log is compared with
 * the expected calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/quorvel/event/EngineListeners.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using runtime::Dynamic;

// A listener list of named functions whose behaviour each case chooses.
struct Walk {
  Dynamic list = Dynamic::array();
  std::vector<std::string> calls;
  // Keeps the functions in the order they were added, even once they have left the list, so fns[1]
  // still means the second one added.
  std::vector<Dynamic> fns;

  // The name is logged before the body runs, so a listener that throws still counts as called. The
  // function captures this, so the Walk must stay in place while its list is in use.
  Dynamic add(const std::string& name, std::function<void(const Dynamic& list)> body = {}) {
    auto fn = Dynamic::function([this, name, body](runtime::Args args) {
      calls.push_back(name);
      if (body) body(args.back());
      return Dynamic();
    });
    list.asArray().items.push_back(fn);
    fns.push_back(fn);
    return fn;
  }
  // The function must be in the list, as its index is used directly. Later elements move down by
  // one.
  void remove(const Dynamic& fn) {
    auto& items = list.asArray().items;
    items.erase(items.begin() + runtime::indexOf(items, fn));
  }
};

struct WalkCase {
  const char* name;
  std::function<void(Walk&)> build;
  std::vector<std::string> expected;
};

// When b at index 1 removes a, the list becomes b, c, d and the walk goes on at index 2, so d is
// called next. When a removes itself, b moves to index 0 and is still called.
TEST(ListenerWalkTest, EveryListChangeDuringTheWalkIsHandled) {
  const std::vector<WalkCase> cases = {
      {"removes itself",
       [](Walk& w) {
         w.add("a", [&w](const Dynamic&) { w.remove(w.fns[0]); });
         w.add("b");
         w.add("c");
       },
       {"a", "b", "c"}},
      {"removes an earlier one",  // the element moving into place is skipped
       [](Walk& w) {
         w.add("a");
         w.add("b", [&w](const Dynamic&) { w.remove(w.fns[0]); });
         w.add("c");
         w.add("d");
       },
       {"a", "b", "d"}},
      {"removes a later one",
       [](Walk& w) {
         w.add("a", [&w](const Dynamic&) { w.remove(w.fns[1]); });
         w.add("b");
         w.add("c");
       },
       {"a", "c"}},
      {"adds one", [](Walk& w) { w.add("a", [&w](const Dynamic&) { w.add("added"); }); }, {"a", "added"}},
      {"same function twice, first call removes one",
       [](Walk& w) {
         auto fn = w.add("twice", [&w](const Dynamic& list) {
           auto& items = list.asArray().items;
           // Erases only while both copies are present, so a second call would show as an extra
           // name.
           if (items.size() == 2) items.erase(items.begin());
         });
         w.list.asArray().items.push_back(fn);
       },
       {"twice"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Walk w;
    c.build(w);
    quorvel::event::EngineListeners::invokeListeners(w.list);
    EXPECT_EQ(w.calls, c.expected);
  }
}

TEST(ListenerWalkTest, ValuesComeFirstAndTheListLast) {
  Walk w;
  std::vector<Dynamic> seen;
  auto fn = Dynamic::function([&](runtime::Args args) {
    seen.assign(args.begin(), args.end());
    return Dynamic();
  });
  w.list.asArray().items.push_back(fn);
  quorvel::event::EngineListeners::invokeListeners(w.list, 1, "two", 3.5);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], Dynamic(1));
  EXPECT_EQ(seen[1], Dynamic("two"));
  EXPECT_EQ(seen[2], Dynamic(3.5));
  // Compared by identity: the listener gets the very list being walked, which is how a body can
  // change it.
  EXPECT_EQ(seen[3].identity(), w.list.identity());
}

// The null element logs no name, so only its trace shows that the walk met it.
TEST(ListenerWalkTest, TextErrorsAreTracedAndTheWalkGoesOn) {
  testing_support::TraceCapture capture;
  Walk w;
  w.add("a", [](const Dynamic&) { runtime::throwText("broken listener"); });
  w.list.asArray().items.push_back(Dynamic());  // a null element
  w.add("c");
  quorvel::event::EngineListeners::invokeListeners(w.list);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(capture.contains("broken listener"));
  EXPECT_TRUE(capture.contains("Null Function Pointer"));
}

TEST(ListenerWalkTest, OtherErrorsEndTheWalkAndReachTheCaller) {
  Walk w;
  // The thrown value is a number, not text, and that is what lets it leave the walk before b is
  // called.
  w.add("a", [](const Dynamic&) { throw runtime::Error(Dynamic(42)); });
  w.add("b");
  try {
    quorvel::event::EngineListeners::invokeListeners(w.list);
    FAIL() << "the number should have passed through";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value(), Dynamic(42));
  }
  EXPECT_EQ(w.calls, std::vector<std::string>{"a"});
}

}  // namespace
