#include "runtime/ListenerWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Object.h"

#include "support/TraceCapture.h"

namespace {

using runtime::Args;
using runtime::Dynamic;

// A listener that notes its name and the values it was called with.
Dynamic noting(std::vector<std::string>& calls, const std::string& name, std::vector<Dynamic>* seen = nullptr) {
  return Dynamic::function([&calls, name, seen](Args args) {
    calls.push_back(name);
    if (seen) seen->assign(args.begin(), args.end());
    return Dynamic();
  });
}

// Every form of the walk (values named at the call, values in a vector,
// values built in place) gives the listeners the values followed by the
// list, however many there are.
TEST(CallListenersTest, ListenersGetTheValuesThenTheList) {
  using Call = std::function<void(const Dynamic&, const std::vector<Dynamic>&)>;
  const std::vector<std::pair<const char*, Call>> forms = {
      {"named values",
       [](const Dynamic& list, const std::vector<Dynamic>& v) {
         switch (v.size()) {
           case 0: return runtime::callListeners(list, {});
           case 1: return runtime::callListeners(list, {v[0]});
           case 5: return runtime::callListeners(list, {v[0], v[1], v[2], v[3], v[4]});
           default: return runtime::callListeners(list, {v[0], v[1], v[2], v[3], v[4], v[5]});
         }
       }},
      {"a vector", [](const Dynamic& list, const std::vector<Dynamic>& v) { runtime::callListeners(list, v); }},
      {"values built in place",
       [](const Dynamic& list, const std::vector<Dynamic>& v) {
         switch (v.size()) {
           case 0: return runtime::callListenersWith(list, "Walk");
           case 1: return runtime::callListenersWith(list, "Walk", v[0]);
           case 5: return runtime::callListenersWith(list, "Walk", v[0], v[1], v[2], v[3], v[4]);
           default: return runtime::callListenersWith(list, "Walk", v[0], v[1], v[2], v[3], v[4], v[5]);
         }
       }},
  };
  const std::vector<std::vector<Dynamic>> valueSets = {{}, {7}, {1, "b", 2.5, true, Dynamic()}, {1, 2, 3, 4, 5, 6}};
  for (const auto& [form, call] : forms) {
    for (const auto& values : valueSets) {
      std::vector<std::string> calls;
      std::vector<Dynamic> seen;
      const Dynamic list = Dynamic::array({noting(calls, "only", &seen)});
      call(list, values);
      ASSERT_EQ(calls.size(), 1u) << form;
      ASSERT_EQ(seen.size(), values.size() + 1) << form << ", " << values.size() << " values";
      for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(seen[i], values[i]) << form << ", value " << i;
      EXPECT_EQ(seen.back().identity(), list.identity()) << form << ": the list comes last";
    }
  }
}

// The walk with values named at the call keeps the engine's rule (its
// vector form is tried with the engine's listener tables): a listener that
// removes itself does not make the walk skip the next one, one that fails
// with text is traced and the walk goes on, and one that replaces the list
// it was found in leaves the walk on the list it began with.
TEST(CallListenersTest, TheWalkSurvivesWhatItsListenersDo) {
  testing_support::TraceCapture traces;
  std::vector<std::string> calls;
  Dynamic field = Dynamic::array();
  auto& items = field.asArray().items;
  Dynamic removesItself;
  removesItself = Dynamic::function([&](Args) {
    calls.push_back("removes itself");
    auto& list = items;
    list.erase(list.begin() + runtime::indexOf(list, removesItself));
    return Dynamic();
  });
  items.push_back(removesItself);
  items.push_back(Dynamic::function([&](Args) -> Dynamic {
    calls.push_back("fails");
    field = Dynamic::array();  // the list is replaced while it is walked
    runtime::throwText("listener failed");
  }));
  items.push_back(noting(calls, "last"));
  const Dynamic walked = field;
  runtime::callListeners(field, {1}, "Walk");
  EXPECT_EQ(calls, (std::vector<std::string>{"removes itself", "fails", "last"}));
  EXPECT_TRUE(traces.contains("Walk: listener failed"));
  EXPECT_EQ(walked.length(), 2u);
}

// A batch hands each object lent to it, then the owner's list, and gives
// the object back however the call ended; a list the owner let go of during
// a call goes right after that call, and the next call walks the owner's
// new list.
TEST(ListenerBatchTest, LendsEachObjectAndFollowsTheOwnersList) {
  testing_support::TraceCapture traces;
  std::vector<std::string> calls;
  std::vector<Dynamic> seen;
  Dynamic owned = Dynamic::array();
  const Dynamic replacement = Dynamic::array({noting(calls, "new list", &seen)});
  owned.asArray().items.push_back(Dynamic::function([&](Args args) -> Dynamic {
    calls.push_back("old list");
    seen.assign(args.begin(), args.end());
    if (calls.size() == 2) owned = replacement;
    return Dynamic();
  }));
  const std::weak_ptr<runtime::DynArray> oldList = owned.arrayPtr();
  const auto first = std::make_shared<runtime::Object>();
  auto lent = first;

  runtime::ListenerBatch batch("Batch");
  batch.lend(owned, lent);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].identity(), first.get()) << "the object comes first";
  EXPECT_EQ(seen[1].identity(), owned.identity()) << "the list comes last";
  EXPECT_EQ(lent, first) << "the object is given back";
  seen.clear();
  EXPECT_EQ(first.use_count(), 2) << "and nothing of the call holds it";

  batch.lend(owned, lent);  // the listener replaces the owner's list
  seen.clear();
  EXPECT_TRUE(oldList.expired()) << "the list the owner let go of goes after the call";
  batch.lend(owned, lent);
  EXPECT_EQ(calls, (std::vector<std::string>{"old list", "old list", "new list"}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].identity(), replacement.identity());

  // A failing listener: text is traced and the walk goes on; anything else
  // passes to the caller, and the object is still given back.
  owned = Dynamic::array({Dynamic::function([](Args) -> Dynamic { runtime::throwText("listener failed"); }),
                          noting(calls, "after the failure")});
  batch.lend(owned, lent);
  EXPECT_TRUE(traces.contains("Batch: listener failed"));
  EXPECT_EQ(calls.back(), "after the failure");
  owned = Dynamic::array({Dynamic::function([](Args) -> Dynamic { throw std::runtime_error("not text"); })});
  EXPECT_THROW(batch.lend(owned, lent), std::runtime_error);
  EXPECT_EQ(lent, first);
}

}  // namespace
