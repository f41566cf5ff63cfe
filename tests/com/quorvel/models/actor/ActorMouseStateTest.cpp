// The actor's mouse state machine as the per-step update drives it from the
// pointer, and the pointer test it relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActorMotionFixture.h"
#include "com/quorvel/input/Input.h"
#include "kit/geom/Point.h"

namespace {

using actor_motion::ActorMotionTest;
using quorvel::input::Input;
using quorvel::models::Actor;
using runtime::Dynamic;

// The input statics are reset on both sides of each test. The base fixture comes up before the
// reset and goes down after it, so every test starts from freshly reset input and leaves none of
// its own behind.
class ActorMouseState : public ActorMotionTest {
 protected:
  void SetUp() override {
    ActorMotionTest::SetUp();
    Input::resetStatics();
  }
  void TearDown() override {
    Input::resetStatics();
    ActorMotionTest::TearDown();
  }

  // A 20 by 20 box with its left top corner at (100, 100), turned and
  // scaled about its centre.
  std::shared_ptr<actor_motion::WatchedActor> box() {
    auto a = make(Actor::MINIMAL_PHYSICS);
    a->cacheWidth = 20;
    a->cacheHeight = 20;
    // The origin is half the 20 by 20 size, so placing it at (110, 110) puts the left top corner
    // at 110 - 10 = 100 on both axes.
    a->drawing.currOrigin = std::make_shared<kit::Point>(10, 10);
    a->resetReal(110, 110);
    return a;
  }
  // Moves the pointer only. The button flags keep their last values, and the actor notices nothing
  // until it is queried or stepped.
  void pointer(double x, double y) {
    engine.pointerValues.mouseX = x;
    engine.pointerValues.mouseY = y;
  }
};

// The input of one update and the state the actor must hold after it. The three button flags are
// independent, so a tap within a single step is pressed and released with down false.
struct Step {
  bool over;
  bool pressed, down, released;
  int expected;
};
// The steps run in order on one actor, so each expected state depends on the steps before it.
struct Sequence {
  std::string name;
  std::vector<Step> steps;
};

// In: the pointer rests on the box; out: it is far away.
Step in(int expected) { return {true, false, false, false, expected}; }
Step out(int expected) { return {false, false, false, false, expected}; }

// As the sequences show, 0 is away, 1 the arrival, 2 resting, 3 the press, 4 held, 5 the release
// and -1 the leave. One step reports one state, so simultaneous events are spread over later
// steps: a tap while resting gives 3, then 5 on the next step although no flag is set any more.
// Leaving drops what is still owed, so the same tap followed by a leave gives 3, -1, 0.
TEST_F(ActorMouseState, FollowsThePointerStepByStep) {
  const std::vector<Sequence> sequences = {
      {"rest over", {in(1), in(2), in(2)}},
      {"click",
       {in(1),
        in(2),
        {true, true, true, false, 3},
        {true, false, true, false, 4},
        {true, false, true, false, 4},
        {true, false, false, true, 5},
        in(2)}},
      {"press and release in one step while resting: the press, then the release",
       {in(1), in(2), {true, true, false, true, 3}, in(5), in(2)}},
      {"a tap in one step and a leave right after: no release off the actor",
       {in(1), in(2), {true, true, false, true, 3}, out(-1), out(0), in(1), in(2)}},
      {"released and pressed again in one step: the release, the button still down",
       {in(1), in(2), {true, true, true, false, 3}, {true, true, true, true, 5}, {true, false, true, false, 4}}},
      {"leave", {in(1), in(2), out(-1), out(0), out(0)}},
      {"re-enter right after leaving", {in(1), out(-1), in(1), in(2)}},
      {"a press that comes with the pointer: the arrival, then the press",
       {out(0),
        {true, true, true, false, 1},
        {true, false, true, false, 3},
        {true, false, true, false, 4},
        {true, false, false, true, 5},
        in(2)}},
      {"a tap that comes with the pointer: the arrival, the press, then the release",
       {out(0), {true, true, false, true, 1}, in(3), in(5), in(2)}},
      {"a press that comes with the pointer and its release in the next step",
       {{true, true, true, false, 1}, {true, false, false, true, 3}, in(5), in(2)}},
      {"a press that comes with the pointer and leaves with it: no press",
       {{true, true, true, false, 1}, out(-1), out(0), in(1), in(2)}},
      {"a button held as the pointer comes: the arrival, then held",
       {{true, false, true, false, 1}, {true, false, true, false, 4}}},
      {"elsewhere", {out(0), out(0)}},
  };
  // A new box per sequence keeps the state of one from reaching the next. The engine is shared,
  // but each step overwrites the position and the three button flags it uses.
  for (const auto& seq : sequences) {
    SCOPED_TRACE(seq.name);
    auto a = box();
    std::vector<int> heard;
    a->listeners.mouseOverListeners.asArray().items.push_back(Dynamic::function([&](runtime::Args args) {
      heard.push_back(args[0].toInt());
      return Dynamic();
    }));
    std::vector<int> expected;
    for (const auto& s : seq.steps) {
      // (110, 110) is the centre of the box and (500, 500) lies well outside it. All input has to
      // be in place before innerUpdate, which reads it.
      pointer(s.over ? 110 : 500, s.over ? 110 : 500);
      engine.pointerValues.mousePressed = s.pressed;
      engine.pointerValues.mouseDown = s.down;
      engine.pointerValues.mouseReleased = s.released;
      a->innerUpdate(10, true);
      EXPECT_EQ(a->core.mouseState, s.expected);
      expected.push_back(s.expected);
    }
    // Comparing whole lists also catches a missed or doubled call: "leave" must be heard as
    // exactly 1, 2, -1, 0, 0.
    EXPECT_EQ(heard, expected) << "the listeners hear the state on every step, 0 included";
  }
}

// The state only advances while someone listens. With a listener the same first step, an arrival
// together with a press, would give 1; here it stays 0 however often the actor is stepped.
TEST_F(ActorMouseState, WithoutListenersNeverChanges) {
  auto a = box();
  pointer(110, 110);
  engine.pointerValues.mousePressed = true;
  engine.pointerValues.mouseDown = true;
  for (int i = 0; i < 3; ++i) {
    a->innerUpdate(10, true);
    EXPECT_EQ(a->core.mouseState, 0);
  }
}

// Unpaused, the move to (500, 500) would give -1 and a second call. A paused actor does neither:
// it keeps the 1 of its arrival and the listener stays at one call.
TEST_F(ActorMouseState, APausedActorKeepsItsState) {
  auto a = box();
  int calls = 0;
  a->listeners.mouseOverListeners.asArray().items.push_back(Dynamic::function([&](runtime::Args) {
    ++calls;
    return Dynamic();
  }));
  pointer(110, 110);
  a->innerUpdate(10, true);
  a->core.paused = true;
  pointer(500, 500);
  a->innerUpdate(10, true);
  EXPECT_EQ(a->core.mouseState, 1);
  EXPECT_EQ(calls, 1);
}

// The first listener erases itself while the list is being walked, which moves the second from
// index 1 to index 0. A walk that simply went on to index 1 would skip it in that step.
TEST_F(ActorMouseState, AListenerThatRemovesItselfDoesNotMakeTheNextOneMissed) {
  auto a = box();
  std::vector<std::string> heard;
  // This is a handle on the actor's own list, so what is pushed or erased through it changes what
  // the actor calls.
  auto list = a->listeners.mouseOverListeners;
  Dynamic first;
  first = Dynamic::function([&](runtime::Args) {
    heard.push_back("first");
    auto& items = list.asArray().items;
    items.erase(items.begin());
    return Dynamic();
  });
  list.asArray().items.push_back(first);
  list.asArray().items.push_back(Dynamic::function([&](runtime::Args) {
    heard.push_back("second");
    return Dynamic();
  }));
  // The pointer is not placed on the box, as listeners are called on every step whatever the
  // state.
  a->innerUpdate(10, true);
  a->innerUpdate(10, true);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second"}));
}

// Half the side is 10, or 20 when scaled, which gives 110 - 20 = 90 and 110 + 20 = 130. The lower
// edge counts as over and the upper one does not. The point (95, 125) lies outside the unscaled
// box, so it is hit only if both scales are applied.
TEST_F(ActorMouseState, AScaledBoxGrowsAboutItsOrigin) {
  auto a = box();
  a->scaleX = 2;
  a->scaleY = 2;
  struct Case {
    double x, y;
    bool over;
  };
  // Scaled by 2 about its centre the box spans [90, 130) on both axes.
  for (const Case& c : std::vector<Case>{{90, 110, true},
                                         {89.9, 110, false},
                                         {129.9, 110, true},
                                         {130, 110, false},
                                         {110, 90, true},
                                         {110, 130, false},
                                         {95, 125, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    pointer(c.x, c.y);
    EXPECT_EQ(a->isMouseOver(), c.over);
  }
}

TEST_F(ActorMouseState, ReadsPointerThroughTheCameraAndScale) {
  auto a = box();
  engine.screenValues.cameraX = 40;
  quorvel::settings::EngineSettings::s.SCALE = 2;
  // Scene x = (40 * scroll factor + 180) / 2.
  const double f = a->identity.layer ? a->identity.layer->scrollFactorX : 1;
  // Works back from the scene point to the pointer. With a scroll factor of 1 the pointer is at
  // 210 - 40 = 170, read as (170 + 40) / 2 = 105, inside the box. The next one is at 158, read as
  // 99, one pixel left of it.
  pointer(2 * 105 - 40 * f, 2 * 110);
  EXPECT_TRUE(a->isMouseOver());
  pointer(2 * 99 - 40 * f, 2 * 110);
  EXPECT_FALSE(a->isMouseOver());
}

// All four flags are set throughout the first two blocks, so only the position decides between all
// false and all true.
TEST_F(ActorMouseState, TheButtonReadsNeedThePointerOver) {
  auto a = box();
  engine.pointerValues.mouseDown = true;
  engine.pointerValues.mousePressed = true;
  engine.pointerValues.mouseReleased = true;
  engine.pointerValues.mouseUp = true;
  pointer(500, 500);
  EXPECT_FALSE(a->isMouseDown());
  EXPECT_FALSE(a->isMousePressed());
  EXPECT_FALSE(a->isMouseReleased());
  EXPECT_FALSE(a->isMouseHover());
  pointer(110, 110);
  EXPECT_TRUE(a->isMouseDown());
  EXPECT_TRUE(a->isMousePressed());
  EXPECT_TRUE(a->isMouseReleased());
  EXPECT_TRUE(a->isMouseHover());
  // The pointer is still over the box, so this shows that the position alone is not enough either.
  engine.pointerValues.mouseDown = false;
  EXPECT_FALSE(a->isMouseDown());
}

// A kind of actor with its own idea of being under the pointer, as a
// region has.
class AlwaysUnderPointer : public actor_motion::WatchedActor {
 public:
  bool isMouseOver() override { return true; }
};

// Calls the operations through functions read with getField. The pointer is far off at (-1000,
// -1000), so a true result can only come from the override, both when isMouseOver is called
// directly and when innerUpdate consults it.
TEST_F(ActorMouseState, ReadByNameTheOperationsAreTheActorsOwn) {
  auto a = std::make_shared<AlwaysUnderPointer>();
  a->construct(setup(Actor::MINIMAL_PHYSICS));
  // The listener does nothing but has to be there: without one the state would stay 0 and the last
  // check would fail.
  a->listeners.mouseOverListeners.asArray().items.push_back(Dynamic::function([](runtime::Args) { return Dynamic(); }));
  pointer(-1000, -1000);
  const Dynamic over = a->getField("isMouseOver");
  ASSERT_TRUE(over.isFunction());
  EXPECT_TRUE(over().toBool());
  const Dynamic step = a->getField("innerUpdate");
  ASSERT_TRUE(step.isFunction());
  step(Dynamic(10.0), Dynamic(true));
  EXPECT_EQ(a->core.mouseState, 1) << "the step asks the kind of actor it is";
}

}  // namespace
