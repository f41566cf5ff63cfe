// How the loop drives the transitions of a scene switch, through the
// operations a transition offers by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "runtime/ClassBuilder.h"

namespace {

// A transition whose progress the test sets by hand. The two queries are not recorded, so the list
// holds just the operations that act on the transition, in their order.
class FakeTransition : public runtime::Object {
  HELIX_CLASS(FakeTransition)
 public:
  bool active = false, complete = false;
  std::vector<std::string> calls;
  bool isActive() { return active; }
  bool isComplete() { return complete; }
  void start() {
    calls.push_back("start");
    active = true;
  }
  void deactivate() {
    calls.push_back("deactivate");
    active = false;
  }
  // Leaves active as it is: ending the activity is the task of deactivate, and the recorded order
  // shows that the loop calls that first.
  void cleanup() { calls.push_back("cleanup"); }
  void draw(const runtime::Dynamic&) { calls.push_back("draw"); }
};

}  // namespace

// The loop reaches a transition by these names, so an operation missing here could not be called
// even though the method exists.
HELIX_DEFINE_CLASS(FakeTransition, "tests.FakeTransition", runtime::Object) {
  c.method("isActive", &FakeTransition::isActive)
      .method("isComplete", &FakeTransition::isComplete)
      .method("start", &FakeTransition::start)
      .method("deactivate", &FakeTransition::deactivate)
      .method("cleanup", &FakeTransition::cleanup)
      .method("draw", &FakeTransition::draw);
}

namespace {

using engine_testing::EngineTest;
using quorvel::Engine;

class EngineTransitionTest : public EngineTest {};

TEST_F(EngineTransitionTest, PauseIsIgnoredWhileATransitionIsActive) {
  auto engine = start();
  auto leave = std::make_shared<FakeTransition>();
  leave->active = true;
  engine->leave = leave;
  int runs = 0;
  engine->whenPausedListeners = listOf([&](runtime::Args) { ++runs; });
  engine->pause();
  EXPECT_FALSE(Engine::paused);
  EXPECT_EQ(runs, 0);
  engine->unpause();  // no guard here
  EXPECT_EQ(runs, 1);
}

// The swap happens at the start of a frame, ahead of its steps. The enter transition is therefore
// started and drawn in the very frame that ends the leave transition, which gets no further draw.
TEST_F(EngineTransitionTest, CompletedLeaveSwapsScenesBeforeTheFramesSteps) {
  auto engine = start();
  auto leave = std::make_shared<FakeTransition>();
  auto enter = std::make_shared<FakeTransition>();
  leave->active = true;
  engine->leave = leave;
  engine->enter = enter;
  int oldSceneSteps = 0;
  engine->whenUpdatedListeners = listOf([&](runtime::Args) { ++oldSceneSteps; });
  // Eleven milliseconds are enough for one step, so the count rises by exactly one.
  frame(11);  // leaving: the old scene still steps and the leave transition draws
  EXPECT_EQ(oldSceneSteps, 1);
  EXPECT_EQ(leave->calls.back(), "draw");
  const auto oldScene = engine->scene;

  leave->complete = true;
  engine->sceneToEnter = 1;  // another scene of the game
  frame(11);
  EXPECT_EQ(engine->leave, nullptr);
  EXPECT_NE(engine->scene, oldScene);
  EXPECT_TRUE(engine->sceneInitialized);
  EXPECT_EQ(oldSceneSteps, 1);  // the old scene's listeners are gone
  EXPECT_EQ(enter->calls, (std::vector<std::string>{"start", "draw"}));
  EXPECT_EQ(leave->calls, (std::vector<std::string>{"draw", "deactivate", "cleanup"}));

  // An enter transition that is done is cleaned up and dropped, with no scene change this time.
  enter->complete = true;
  frame(11);
  EXPECT_EQ(engine->enter, nullptr);
  EXPECT_EQ(enter->calls.back(), "cleanup");
}

// The 30 ms go into the accumulator while lastTime stays put, so the time is carried over to later
// frames instead of being lost.
TEST_F(EngineTransitionTest, FramesWhileScenesAreSwappedRunNoStepsAndKeepTheirTime) {
  auto engine = start();
  engine->sceneInitialized = false;
  int steps = 0;
  engine->whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
  const double lastTime = engine->lastTime;
  frame(30);
  EXPECT_EQ(steps, 0);
  EXPECT_DOUBLE_EQ(engine->lastTime, lastTime);
  EXPECT_DOUBLE_EQ(engine->acc, 30);
}

}  // namespace
