#include "runtime/ListenerWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
  const std::vector<std::vector<Dynamic>> valueSets = {
      {}, {7}, {1, "b", 2.5, true, Dynamic()}, {1, 2, 3, 4, 5, 6}};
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

}  // namespace
