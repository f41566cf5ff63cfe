#include "kit/system/Future.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using kit::Future;
using runtime::Dynamic;

Dynamic recordInto(std::vector<std::string>& seen, const std::string& tag) {
  return Dynamic::function([&seen, tag](runtime::Args a) {
    seen.push_back(tag + ":" + a[0].toString());
    return Dynamic();
  });
}

// Work given to `later` waits for the next pump, so nobody hears a future
// inside the call that asked for it; a chain follows a future its step
// gives, and an error skips the steps.
TEST(FutureTest, LaterWorkSettlesAtTheNextPumpAndChainsFollowIt) {
  std::vector<std::string> seen;
  auto first = Future::later([] { return Dynamic(2); });
  auto chained = first->then(
      Dynamic::function([](runtime::Args a) { return Dynamic(Future::withValue(Dynamic(a[0].toInt() * 10))); }));
  chained->onComplete(recordInto(seen, "done"));
  auto failing = Future::later([]() -> Dynamic { runtime::throwText("no file"); });
  int stepsRun = 0;
  failing
      ->then(Dynamic::function([&](runtime::Args) {
        ++stepsRun;
        return Dynamic();
      }))
      ->onError(recordInto(seen, "error"));
  EXPECT_TRUE(seen.empty()) << "nothing settles before the pump";
  EXPECT_FALSE(first->isComplete);

  // Work queued while the pump runs waits for the next one.
  Future::later([&] {
    Future::later([&] {
      seen.push_back("queued in a pump");
      return Dynamic();
    });
    return Dynamic();
  });
  Future::pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"done:20", "error:no file"}));
  EXPECT_EQ(stepsRun, 0);
  EXPECT_TRUE(Future::hasQueuedWork());
  Future::pump();
  EXPECT_EQ(seen.back(), "queued in a pump");

  // A settled future answers new listeners at once, and settles only once.
  chained->onComplete(recordInto(seen, "late"));
  EXPECT_EQ(seen.back(), "late:20");
  chained->fail(Dynamic("ignored"));
  EXPECT_FALSE(chained->isError);
}

TEST(FutureTest, AListenerThatThrowsIsTracedAndTheOthersStillHear) {
  testing_support::TraceCapture traces;
  std::vector<std::string> seen;
  auto f = std::make_shared<Future>();
  f->onComplete(Dynamic::function([](runtime::Args) -> Dynamic { runtime::throwText("listener broke"); }));
  f->onComplete(recordInto(seen, "after"));
  f->complete(Dynamic("v"));
  EXPECT_EQ(seen, (std::vector<std::string>{"after:v"}));
  EXPECT_TRUE(traces.contains("listener broke"));
}

}  // namespace
