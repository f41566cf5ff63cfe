// The loop against scripts that fail: a listener's text error is traced and
// the other listeners, the other actors and the drawing pass go on; a step
// that fails otherwise ends the frame's steps without piling up time for
// the next frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineActorsFixture.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::models::Actor;
using quorvel::models::actor::ActorListeners;
using runtime::Dynamic;

class EngineFailingScriptsTest : public EngineActorsTest {
 protected:
  static Dynamic throwing(std::string message) {
    return Dynamic::function([message](runtime::Args) -> Dynamic { runtime::throwText(message); });
  }
  static Dynamic counting(int& calls) {
    return Dynamic::function([&calls](runtime::Args) {
      ++calls;
      return Dynamic();
    });
  }
  static void add(Dynamic& list, const Dynamic& listener) {
    if (!list.isArray()) list = Dynamic::array();
    list.asArray().items.push_back(listener);
  }
};

TEST_F(EngineFailingScriptsTest, AListenerThatFailsEveryStepStopsNeitherTheOtherActorsNorTheDrawing) {
  struct Case {
    const char* kind;
    Dynamic ActorListeners::*list;
  };
  const Case cases[] = {
      {"updated", &ActorListeners::whenUpdatedListeners},
      {"mouse over", &ActorListeners::mouseOverListeners},
      {"drawing", &ActorListeners::whenDrawingListeners},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    testing_support::TraceCapture traces;
    auto failing = engine->actors.createActorOfType(phage(), 10, 10, -1);
    auto watched = engine->actors.createActorOfType(phage(), 60, 10, -1);
    int failingOthers = 0, updates = 0, draws = 0;
    add(failing->listeners.*(c.list), throwing(std::string("broken ") + c.kind));
    // The failing actor's next listener of the same list still runs.
    add(failing->listeners.*(c.list), counting(failingOthers));
    add(watched->listeners.whenUpdatedListeners, counting(updates));
    add(engine->listeners.whenDrawingListeners, counting(draws));
    // An actor's drawing listeners are called on its layer's overlay.
    if (c.list == &ActorListeners::whenDrawingListeners) failing->identity.layer = engine->hudLayer;

    for (int i = 0; i < 3; ++i) frame(101);

    EXPECT_EQ(updates, 30) << "ten steps a frame, every frame";
    EXPECT_EQ(draws, 3) << "every frame is drawn";
    EXPECT_GT(failingOthers, 0);
    EXPECT_TRUE(traces.contains(std::string("broken ") + c.kind));
    failing->identity.layer = nullptr;
    engine->listeners.whenDrawingListeners = Dynamic::array();
    engine->actors.removeActor(failing);
    engine->actors.removeActor(watched);
  }
}

TEST_F(EngineFailingScriptsTest, AStepThatFailsOtherwiseEndsTheFramesStepsAndLeavesNoBacklog) {
  auto a = engine->actors.createActorOfType(phage(), 10, 10, -1);
  int failuresLeft = 5, steps = 0;
  add(a->listeners.whenUpdatedListeners, Dynamic::function([&](runtime::Args) {
        ++steps;
        if (failuresLeft > 0) {
          --failuresLeft;
          throw runtime::Error(Dynamic(42));  // not a text error: it leaves the step
        }
        return Dynamic();
      }));
  for (int i = 0; i < 5; ++i) EXPECT_THROW(frame(101), runtime::Error);
  EXPECT_EQ(steps, 5) << "each failing frame stops at its failing step";

  // The failures gave up their frames' time: the next frames run their own
  // ten steps, never a catch-up burst.
  for (int i = 0; i < 3; ++i) {
    steps = 0;
    frame(101);
    EXPECT_LE(steps, 11);
    EXPECT_GE(steps, 9);
  }
}

}  // namespace
