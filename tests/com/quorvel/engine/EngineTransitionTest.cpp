// How the loop drives the transitions of a scene switch, through the
// operations a transition offers by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "runtime/ClassBuilder.h"
#include "support/TraceCapture.h"

namespace {

// A transition whose state the test sets by hand and which notes the actions asked of it, in
// order. The two queries are not noted, so the expected lists hold actions alone.
class FakeTransition : public runtime::Object {
  HELIX_CLASS(FakeTransition)
 public:
  // start and deactivate change active, but no method changes complete. A test sets it to say that
  // the transition has run its course.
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
  void cleanup() { calls.push_back("cleanup"); }
  void draw(const runtime::Dynamic&) { calls.push_back("draw"); }
};

}  // namespace

// The loop calls these operations by name, so each one has to be registered here to be found. The
// definition stands outside the unnamed namespace, which is closed before it and opened again
// after it.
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
using quorvel::engine::Engine;

class EngineTransitionTest : public EngineTest {
 protected:
  void SetUp() override {
    // The tween clock counts in seconds and the frame clock in ms, hence the division. Without it
    // the tweens would not follow the time that frame() passes.
    EngineTest::SetUp();
    // Tweens run on the frame clock, as in the game.
    kit::SimpleActuator::getTime = [this] { return now / 1000.0; };
  }
  // Gives -1 when no scene is loaded.
  int32_t sceneID(const quorvel::engine::EnginePtr& engine) const {
    return engine->scenes.scene ? engine->scenes.scene->getID() : -1;
  }
  // Counts the switches that were accepted, since an ignored request writes no such line. The
  // comparison yields 0 or 1 and is added as a number.
  static int switchTraces(const testing_support::TraceCapture& traces) {
    int n = 0;
    for (const auto& line : traces.lines()) n += line.find("Switching to scene ") != std::string::npos;
    return n;
  }
};

namespace tr = quorvel::graphics::transitions;
using runtime::Dynamic;
// The value is above the largest int32_t, so it is written as unsigned and then cast.
constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);

TEST_F(EngineTransitionTest, PauseIsIgnoredWhileATransitionIsActive) {
  auto engine = start();
  auto leave = std::make_shared<FakeTransition>();
  // Set without calling start(), because pause() asks just whether a transition is active.
  leave->active = true;
  engine->scenes.leave = leave;
  int runs = 0;
  engine->listeners.whenPausedListeners = listOf([&](runtime::Args) { ++runs; });
  engine->pause();
  EXPECT_FALSE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_EQ(runs, 0);
  engine->unpause();  // no guard here
  EXPECT_EQ(runs, 1);
}

// One frame does the whole swap in a fixed order: the leave transition is deactivated and cleaned
// up, the next scene is loaded, the enter transition starts, and then the steps and drawing run.
// If the steps came first, the old scene would get one more.
TEST_F(EngineTransitionTest, CompletedLeaveSwapsScenesBeforeTheFramesSteps) {
  auto engine = start();
  auto leave = std::make_shared<FakeTransition>();
  auto enter = std::make_shared<FakeTransition>();
  leave->active = true;
  engine->scenes.leave = leave;
  engine->scenes.enter = enter;
  int oldSceneSteps = 0;
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++oldSceneSteps; });
  frame(11);  // leaving: the old scene still steps and the leave transition draws
  EXPECT_EQ(oldSceneSteps, 1);
  EXPECT_EQ(leave->calls.back(), "draw");
  // Holding the old scene keeps its address in use, so the new scene cannot end up at the same
  // address and make the comparison below fail by chance.
  const auto oldScene = engine->scenes.scene;

  leave->complete = true;
  engine->scenes.sceneToEnter = 1;  // another scene of the game
  frame(11);
  EXPECT_EQ(engine->scenes.leave, nullptr);
  EXPECT_NE(engine->scenes.scene, oldScene);
  EXPECT_TRUE(engine->scenes.sceneInitialized);
  EXPECT_EQ(oldSceneSteps, 1);  // the old scene's listeners are gone
  EXPECT_EQ(enter->calls, (std::vector<std::string>{"start", "draw"}));
  // The single draw is from the frame before. In the swap frame the leave transition is already
  // gone when drawing begins.
  EXPECT_EQ(leave->calls, (std::vector<std::string>{"draw", "deactivate", "cleanup"}));

  enter->complete = true;
  frame(11);
  // A completed enter transition is cleaned up and dropped by the next frame.
  EXPECT_EQ(engine->scenes.enter, nullptr);
  EXPECT_EQ(enter->calls.back(), "cleanup");
}

TEST_F(EngineTransitionTest, FramesWhileScenesAreSwappedRunNoStepsAndKeepTheirTime) {
  auto engine = start();
  // Set by hand to imitate a frame that arrives in the middle of a swap. Its 30 ms go into the
  // accumulator, but no step spends them and the last time is not moved.
  engine->scenes.sceneInitialized = false;
  int steps = 0;
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
  const double lastTime = engine->mainLoop.lastTime;
  frame(30);
  EXPECT_EQ(steps, 0);
  EXPECT_DOUBLE_EQ(engine->mainLoop.lastTime, lastTime);
  EXPECT_DOUBLE_EQ(engine->mainLoop.acc, 30);
}

TEST_F(EngineTransitionTest, ASwitchWithoutTransitionsSwapsInTheNextFrameAndHoldsAPlainEnter) {
  auto engine = start();
  ASSERT_EQ(sceneID(engine), 0);
  testing_support::TraceCapture traces;
  // Both transitions are null. The leave is replaced by one of duration 0 that counts as active,
  // so the scene stays 0 until the next frame completes the switch.
  engine->callMethod("switchScene", std::vector<Dynamic>{Dynamic(1), Dynamic(), Dynamic()});
  EXPECT_TRUE(traces.contains("Switching to scene 1"));
  EXPECT_TRUE(engine->scenes.isTransitioning());  // the stand-in leave transition is finished, so active
  EXPECT_TRUE(engine->scenes.isTransitioningOut());
  EXPECT_EQ(engine->scenes.leave->callMethod("getDuration", {}).toFloat(), 0);
  EXPECT_EQ(sceneID(engine), 0);

  frame(11);
  EXPECT_EQ(sceneID(engine), 1);
  EXPECT_EQ(engine->scenes.leave, nullptr);
  EXPECT_FALSE(engine->scenes.isTransitioning());
  EXPECT_FALSE(engine->scenes.isTransitioningOut());
  // The enter transition lasts one second and never starts.
  ASSERT_NE(engine->scenes.enter, nullptr);
  EXPECT_EQ(engine->scenes.enter->callMethod("getDuration", {}).toFloat(), 1.0);
  // Twice the length of the enter transition passes, which shows that it was never started and is
  // not merely still running.
  frame(2000);
  EXPECT_FALSE(engine->scenes.enter->callMethod("isActive", {}).toBool());
  EXPECT_EQ(engine->transitionLayer->numChildren(), 0);

  // It does not hold up the next switch; an enter of duration 0 is replaced
  // by that same plain transition.
  auto instant = std::make_shared<tr::FadeInTransition>(0, BLACK);
  engine->scenes.switchScene(0, nullptr, instant);
  EXPECT_EQ(switchTraces(traces), 2);
  // Duration 0 means there is nothing to show, so the object passed in is not kept and the plain
  // one of 1.0 second takes its place.
  EXPECT_NE(engine->scenes.enter, instant);
  EXPECT_EQ(engine->scenes.enter->callMethod("getDuration", {}).toFloat(), 1.0);
  frame(11);
  EXPECT_EQ(sceneID(engine), 0);
}

TEST_F(EngineTransitionTest, RequestsWhileEitherTransitionRunsAreIgnored) {
  auto engine = start();
  testing_support::TraceCapture traces;
  auto fadeOut = std::make_shared<tr::FadeOutTransition>(0.5, BLACK);
  auto fadeIn = std::make_shared<tr::FadeInTransition>(0.5, BLACK);
  engine->scenes.switchScene(1, fadeOut, fadeIn);
  EXPECT_TRUE(fadeOut->isActive());
  EXPECT_EQ(engine->transitionLayer->numChildren(), 1);

  frame(100);
  // 100 of the 500 ms have passed, so the fade-out is still running. The refused request must
  // leave both the target scene and the leave transition as they were.
  engine->scenes.switchScene(0, nullptr, nullptr);  // leaving
  EXPECT_EQ(engine->scenes.sceneToEnter, 1);
  EXPECT_EQ(engine->scenes.leave, fadeOut);

  // 100 + 450 = 550 ms, past the 500 of the fade-out, so this frame swaps the scenes.
  frame(450);  // the fade-out is over: the fade-in covers the new scene
  EXPECT_EQ(sceneID(engine), 1);
  EXPECT_TRUE(fadeIn->isActive());
  EXPECT_EQ(engine->transitionLayer->numChildren(), 1);
  // The one child is the fade-in's shape, so the fade-out's was removed in the same frame.
  EXPECT_EQ(engine->transitionLayer->getChildAt(0), fadeIn->rect);
  engine->scenes.switchScene(0, nullptr, nullptr);  // entering
  EXPECT_EQ(engine->scenes.sceneToEnter, 1);
  EXPECT_TRUE(engine->scenes.isTransitioning());
  EXPECT_FALSE(engine->scenes.isTransitioningOut());
  // Three requests were made and one was traced: a refused request leaves before the trace.
  EXPECT_EQ(switchTraces(traces), 1);

  frame(600);  // the fade-in ends in this frame's steps
  frame(11);   // and the next frame retires it
  EXPECT_EQ(engine->scenes.enter, nullptr);
  EXPECT_FALSE(fadeIn->isActive());
  EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
  EXPECT_FALSE(engine->scenes.isTransitioning());
}

TEST_F(EngineTransitionTest, ReusedTransitionsRunAgainAndLeaveNoOverlayBehind) {
  auto engine = start();
  auto fadeOut = std::make_shared<tr::FadeOutTransition>(0.5, BLACK);
  auto fadeIn = std::make_shared<tr::FadeInTransition>(0.5, BLACK);
  engine->scenes.switchScene(1, fadeOut, fadeIn);
  // 1200 ms cover both fades of 500 ms and leave spare frames for the swap and for retiring the
  // enter transition.
  for (int i = 0; i < 12; ++i) frame(100);
  ASSERT_EQ(engine->scenes.enter, nullptr);
  ASSERT_TRUE(fadeOut->isComplete());
  ASSERT_TRUE(fadeIn->isComplete());

  // The finished leave transition is reset and started again.
  engine->scenes.switchScene(0, fadeOut, fadeIn);
  EXPECT_FALSE(fadeOut->isComplete());
  EXPECT_TRUE(fadeOut->isActive());
  ASSERT_NE(fadeOut->rect, nullptr);
  // The first run ended opaque. An alpha of 0 shows that the fade begins again from the start and
  // does not carry on from its end state.
  EXPECT_EQ(fadeOut->rect->alpha, 0);
  EXPECT_EQ(engine->transitionLayer->numChildren(), 1);

  // The enter transition is complete from before and does not start: the
  // fade-out's opaque shape must still go with the swap.
  frame(100);
  // 550 ms in all end the second fade-out. Its shape must be removed by its own clean-up, because
  // no enter transition starts that could cover or replace it.
  frame(450);
  EXPECT_EQ(sceneID(engine), 0);
  EXPECT_EQ(fadeOut->rect, nullptr);
  EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
  frame(11);
  EXPECT_EQ(engine->scenes.enter, nullptr);
}

}  // namespace
