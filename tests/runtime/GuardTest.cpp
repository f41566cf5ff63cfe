/*
 * Checks which errors a guarded call keeps to itself: text errors are traced and the caller goes
 * on, while other thrown values and C++ exceptions reach the caller. The tests run lists of
 * listeners through one walk and compare the lines a TraceCapture collected, so the capture has to
 * be made before anything is traced.
 */
#include "runtime/Guard.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Dynamic.h"
#include "support/TraceCapture.h"

namespace {

using runtime::Dynamic;

// A walk over listeners, each under the guard, as the engine walks its lists.
std::vector<int> walk(const std::vector<Dynamic>& listeners) {
  std::vector<int> ran;
  for (size_t i = 0; i < listeners.size(); ++i) {
    // The guard wraps a single call, not the loop, so a text error ends that listener alone and
    // its index is still recorded.
    runtime::guarded([&] { listeners[i](); });
    ran.push_back(static_cast<int>(i));
  }
  return ran;
}

TEST(GuardTest, TextErrorsAreTracedAndTheWalkGoesOn) {
  testing_support::TraceCapture traces;
  int after = 0;
  std::vector<Dynamic> listeners = {
      Dynamic::function([](runtime::Args) -> Dynamic { throw runtime::Error("listener failed"); }),
      Dynamic::function([](runtime::Args) -> Dynamic { return Dynamic().get("x"); }),
      Dynamic::function([&](runtime::Args) -> Dynamic { return ++after; }),
  };
  EXPECT_EQ(walk(listeners).size(), 3u);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(traces.lines().size(), 2u);
  // The first line comes from a thrown text, the second from the runtime's own error for reading a
  // member of null.
  EXPECT_EQ(traces.lines()[0], "listener failed");
  EXPECT_EQ(traces.lines()[1], "Null Object Reference");
}

TEST(GuardTest, OtherErrorValuesPassThrough) {
  testing_support::TraceCapture traces;
  std::vector<Dynamic> listeners = {
      Dynamic::function([](runtime::Args) -> Dynamic { throw runtime::Error(Dynamic(42)); }),
  };
  try {
    walk(listeners);
    FAIL() << "the error was swallowed";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value(), Dynamic(42));
  }
  EXPECT_TRUE(traces.lines().empty());
  EXPECT_THROW(runtime::guarded([] { throw std::runtime_error("c++"); }), std::runtime_error);
}

TEST(GuardTest, TraceCanBeSilenced) {
  testing_support::TraceCapture traces;
  runtime::silenceTrace();
  runtime::trace("hidden");
  runtime::setTraceFunction({});  // back to the default, then the capture restores its own
  EXPECT_TRUE(traces.lines().empty());
}

}  // namespace
