// Timed tasks on the engine's step clock, as scripts make them: when they
// run, what stops or freezes them, and how the engine's walk over them
// copes with tasks that remove others, switch scenes or fail.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptTiming.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/engine/EngineStartup.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::behavior::Script;
using quorvel::api::ScriptTiming;
using quorvel::behavior::TimedTask;
using quorvel::behavior::TimedTaskPtr;
using runtime::Dynamic;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Steps are driven through displayed frames: the first frame of 11 ms and
// every later one of 10 ms each run exactly one step.
class TimedTaskTest : public engine_testing::EngineActorsTest {
 protected:
  // `steps` is raised only after the frame, so code running inside a task finds its own step as
  // `steps + 1`.
  void step() {
    frame(steps == 0 ? 11 : 10);
    ++steps;
  }
  void stepTimes(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  // A task function that notes the step it ran in under `name`.
  Dynamic note(const std::string& name) {
    // Captures the fixture to append to `runs`; an entry such as "scene@1" gives both the order of
    // the calls and the step.
    return Dynamic::function([this, name](runtime::Args) {
      runs.push_back(name + "@" + std::to_string(steps + 1));
      return Dynamic();
    });
  }
  // Wraps a callback that wants the task it belongs to. The engine passes the task as the first
  // argument; when there is none the callback gets an empty Dynamic instead of a read past the
  // end.
  static Dynamic doing(std::function<void(const Dynamic& task)> fn) {
    return Dynamic::function([fn](runtime::Args a) {
      fn(a.empty() ? Dynamic() : a[0]);
      return Dynamic();
    });
  }

  // The script API by name, as the game's scripts call it.
  static TimedTaskPtr later(double delay, const Dynamic& fn, const quorvel::models::ActorPtr& actor = nullptr) {
    // The actor is appended only when given, so a scene task is made with two arguments and relies
    // on the default for the third.
    std::vector<Dynamic> args{delay, fn};
    if (actor) args.emplace_back(actor);
    return Script::staticClass().callStatic("runLater", args).as<TimedTask>();
  }
  static TimedTaskPtr every(double interval, const Dynamic& fn, const quorvel::models::ActorPtr& actor = nullptr) {
    std::vector<Dynamic> args{interval, fn};
    if (actor) args.emplace_back(actor);
    return Script::staticClass().callStatic("runPeriodically", args).as<TimedTask>();
  }

  // Asks the engine for the list on each call, because some tests replace `mainLoop.tasks` with a
  // new array and a kept reference would then point at the old one.
  std::vector<Dynamic>& tasks() { return engine->mainLoop.tasks.asArray().items; }
  bool listed(const TimedTaskPtr& task) { return runtime::indexOf(tasks(), Dynamic(task)) >= 0; }

  // Counts over a whole test and is never rewound, so cases that share a test must subtract their
  // own start.
  int steps = 0;
  std::vector<std::string> runs;
};

// One row of the table below: what the script asks for and what must come of it. `delay` is the
// number passed in, `interval` the integer it turns into; an empty `runSteps` means the task does
// not run within the 14 steps.
struct Schedule {
  const char* call;
  bool repeats;
  double delay;
  int32_t interval;
  std::vector<int> runSteps;  // in the first 14 steps
  int32_t timerAfter;         // of a repeating task after those steps
};

// The expected steps of a task that is due each time, 1 to 14.
std::vector<int> everyStep() {
  std::vector<int> all;
  for (int s = 1; s <= 14; ++s) all.push_back(s);
  return all;
}

TEST_F(TimedTaskTest, TasksRunAtTheStepsTheirDelayOrPeriodGives) {
  // Delays lose their fraction and are held within the integer range: 99.9 becomes 99, NaN becomes
  // 0 and the infinities become the largest and smallest integer. A task runs once its timer is at
  // or below 0, so 99 stands at 9 after nine steps and runs in the tenth. A repeating timer ends
  // at interval - 140 + runs * interval: 25 - 140 + 125 = 10, and 5 - 140 + 70 = -65.
  const std::vector<Schedule> cases = {
      {"runLater(15)", false, 15, 15, {2}, 0},
      {"runLater(10)", false, 10, 10, {1}, 0},
      {"runLater(0)", false, 0, 0, {1}, 0},
      {"runLater(-100)", false, -100, -100, {1}, 0},
      {"runLater(99.9)", false, 99.9, 99, {10}, 0},
      {"runLater(NaN)", false, kNaN, 0, {1}, 0},
      {"runLater(Infinity)", false, kInf, kMax, {}, 0},
      {"runLater(-Infinity)", false, -kInf, kMin, {1}, 0},
      {"runPeriodically(25)", true, 25, 25, {3, 5, 8, 10, 13}, 10},
      {"runPeriodically(10)", true, 10, 10, everyStep(), 10},
      // Faster than the step: once a step, the timer falling behind.
      {"runPeriodically(5)", true, 5, 5, everyStep(), -65},
      {"runPeriodically(0)", true, 0, 0, everyStep(), -140},
      // Far behind at once: the countdown stays at the lowest integer.
      {"runPeriodically(-Infinity)", true, -kInf, kMin, everyStep(), kMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Each case starts from an empty list, so the timers and runs it sees are its own.
    engine->mainLoop.tasks = Dynamic::array();
    std::vector<int> ran;
    const Dynamic fn = Dynamic::function([&](runtime::Args) {
      ran.push_back(steps + 1);
      return Dynamic();
    });
    const auto task = c.repeats ? every(c.delay, fn) : later(c.delay, fn);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->interval, c.interval);
    EXPECT_EQ(task->timer, c.interval);
    EXPECT_EQ(task->repeats, c.repeats);
    EXPECT_TRUE(listed(task));
    const int first = steps;
    stepTimes(14);
    // Turns absolute steps into steps of this case: the second case starts at 14, so a run noted
    // at 15 becomes 1.
    for (int& s : ran) s -= first;
    EXPECT_EQ(ran, c.runSteps);
    if (c.repeats) {
      EXPECT_EQ(task->timer, c.timerAfter);
      EXPECT_TRUE(listed(task));
    } else {
      // Only the infinite delay stays unfinished and listed, as 140 ms hardly dent the largest
      // integer.
      EXPECT_EQ(task->done, !c.runSteps.empty());
      EXPECT_EQ(listed(task), c.runSteps.empty()) << "a one-shot task leaves the list once it ran";
    }
    // The function refers to `ran`, a local of this turn, so a repeating task must be off the list
    // before the turn ends.
    engine->mainLoop.tasks = Dynamic::array();
  }
}

TEST_F(TimedTaskTest, ATaskOfAnActorThatIsNoLongerAliveEndsUnrun) {
  const auto dying = engine->actors.createActorOfType(phage(), 0, 0, -1);
  const auto reused = engine->actors.createActorOfType(phage(), 0, 0, -1);
  const auto victim = engine->actors.createActorOfType(phage(), 0, 0, -1);
  const auto dyingNow = later(10, note("dying"), dying);
  // Not due for four steps, yet expected to be done after one: the walk checks the actor's life
  // before the countdown matters.
  const auto dyingSoon = later(40, note("dying later"), dying);
  const auto reusedNow = later(10, note("reused"), reused);
  // Killed by a task earlier in the same walk, in the step its own
  // countdown completes.
  later(10, doing([&](const Dynamic&) { victim->die(); }));
  const auto victimNow = later(10, note("victim"), victim);
  const auto scene = later(10, note("scene"));

  // The two ways out differ. A dead actor's tasks stay listed until the next walk marks them done,
  // while recycling takes them out at once, which is why `reusedNow` never becomes done.
  dying->die();
  engine->actors.recycleActor(reused);
  // Back from the pool before the step: alive again, but its old tasks stay gone.
  ASSERT_EQ(engine->actors.getRecycledActorOfTypeOnLayer(phage(), 5, 5, -1), reused);
  ASSERT_TRUE(reused->isAlive());
  step();
  EXPECT_EQ(runs, std::vector<std::string>{"scene@1"});
  EXPECT_TRUE(dyingNow->done);
  EXPECT_TRUE(dyingSoon->done);
  EXPECT_TRUE(victimNow->done);
  EXPECT_TRUE(tasks().empty());
  // Goes beyond the 40 ms of `dyingSoon`, so a task that had merely been delayed would show up
  // here.
  stepTimes(5);
  EXPECT_EQ(runs, std::vector<std::string>{"scene@1"});
  EXPECT_FALSE(reusedNow->done) << "removed with the recycling, never visited again";
}

TEST_F(TimedTaskTest, PausingFreezesSceneTasksAndTasksOfPausedActorsOnly) {
  const auto pausable = engine->actors.createActorOfType(bodyType(), 100, 100, -1);
  const auto steady = engine->actors.createActorOfType(phage(), 200, 100, -1);
  ASSERT_FALSE(steady->isPausable());
  int sceneRuns = 0, pausableRuns = 0, steadyRuns = 0;
  // The counter is taken by reference, so each of the three tasks adds to its own local.
  auto counting = [](int& n) { return doing([&n](const Dynamic&) { ++n; }); };
  every(10, counting(sceneRuns));
  every(10, counting(pausableRuns), pausable);
  every(10, counting(steadyRuns), steady);
  const auto pending = later(30, note("pending"));

  // One step before the pause, so that `pending` is caught halfway, at 20 of its 30 ms.
  step();
  EXPECT_EQ(pending->timer, 20);
  engine->pause();
  ASSERT_TRUE(pausable->isPaused());
  const auto madeWhilePaused = later(10, note("made while paused"));
  // Steps 2 to 4 pass while paused. Only the steady actor's task counts them, 1 + 3 = 4; the
  // timers of the scene's tasks do not move.
  stepTimes(3);
  EXPECT_EQ(sceneRuns, 1);
  EXPECT_EQ(pausableRuns, 1);
  EXPECT_EQ(steadyRuns, 4) << "a task of an actor that does not pause keeps running";
  EXPECT_EQ(pending->timer, 20);
  EXPECT_EQ(madeWhilePaused->timer, 10);
  EXPECT_TRUE(runs.empty());

  engine->unpause();
  // Step 5 completes the 10 ms of the task made during the pause and takes `pending` from 20 to
  // 10; the next step finishes it.
  step();
  EXPECT_EQ(sceneRuns, 2);
  EXPECT_EQ(pausableRuns, 2);
  EXPECT_EQ(steadyRuns, 5);
  EXPECT_EQ(runs, std::vector<std::string>{"made while paused@5"});
  step();
  EXPECT_EQ(runs, (std::vector<std::string>{"made while paused@5", "pending@6"})) << "it resumes where it stood";
}

TEST_F(TimedTaskTest, TheFunctionEndsARepeatingTaskThroughRepeatsButNotThroughDone) {
  int calls = 0;
  // Whether the task ends is settled after the call, from `repeats`. The `done` set in the first
  // call is therefore lost, whereas clearing `repeats` in the third makes that run the last of the
  // six steps.
  const auto task = every(10, doing([&](const Dynamic& self) {
                            ++calls;
                            if (calls == 1) self.set("done", true);  // overwritten after the call
                            if (calls == 3) self.set("repeats", false);
                          }));
  stepTimes(6);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(task->done);
  EXPECT_FALSE(listed(task));
}

TEST_F(TimedTaskTest, ATaskRemovingAnotherDuringTheWalkMakesItSkipNone) {
  const auto owner = engine->actors.createActorOfType(phage(), 0, 0, -1);
  // Its interval is far longer than the test, so it can leave the list only through the recycling
  // of its owner.
  const auto ownersTask = every(1000, note("owner's"), owner);
  const auto periodic = every(10, note("periodic"));
  // Both take tasks out ahead of the walk's place.
  later(10, doing([&](const Dynamic&) { engine->actors.recycleActor(owner); }));
  // The task that would be skipped. The recycling runs at position 2 and removes position 0, so
  // this one slides from 3 to 2; a walk that just moved on to 3 would miss it. The removal of
  // `periodic` sets up the same trap for the last task.
  later(10, note("after the recycling"));
  later(10, doing([&](const Dynamic&) { engine->mainLoop.removeTask(Dynamic(periodic)); }));
  later(10, note("after the removal"));
  step();
  EXPECT_EQ(runs, (std::vector<std::string>{"periodic@1", "after the recycling@1", "after the removal@1"}));
  // The one-shots leave by running, the other two by being removed.
  EXPECT_TRUE(tasks().empty());
  EXPECT_FALSE(engine->mainLoop.inTaskWalk);
}

TEST_F(TimedTaskTest, AFailingTaskCountsAsRunAndLeavesTheListWhole) {
  testing_support::TraceCapture traces;
  const auto periodic = every(10, note("periodic"));
  // Three kinds of failure in one list: a text, a number and, from a repeating task, a map. The
  // order matters, since the number ends the first walk before the tasks behind it are reached.
  const auto failsWithText = later(10, doing([](const Dynamic&) { throw runtime::Error(Dynamic("out of fuel")); }));
  const auto failsWithValue = later(10, doing([](const Dynamic&) { throw runtime::Error(Dynamic(42)); }));
  int repeatingFailures = 0;
  const auto failsRepeating = every(20, doing([&](const Dynamic&) {
                                      ++repeatingFailures;
                                      throw runtime::Error(Dynamic::stringMap());
                                    }));
  const auto untouched = later(10, note("untouched"));

  // A text error is traced and the walk goes on; any other error ends the
  // walk and passes to the step.
  EXPECT_THROW(engine->mainLoop.update(10), runtime::Error);
  // The update is called directly on the loop so the error can be caught here; `steps` is still 0,
  // hence "@1".
  EXPECT_EQ(runs, std::vector<std::string>{"periodic@1"});
  EXPECT_TRUE(traces.contains("out of fuel"));
  EXPECT_TRUE(failsWithText->done);
  EXPECT_TRUE(failsWithValue->done);
  EXPECT_EQ(untouched->timer, 10) << "the tasks after the failing one are not advanced";
  // Both failed one-shots are gone, even the one whose error ended the walk, and the rest keep
  // their order.
  EXPECT_EQ(tasks(), (std::vector<Dynamic>{Dynamic(periodic), Dynamic(failsRepeating), Dynamic(untouched)}));
  EXPECT_FALSE(engine->mainLoop.inTaskWalk);

  // Raised by hand because `update` bypasses `step()`; without it the next notes would say "@1"
  // again.
  ++steps;
  engine->mainLoop.update(10);
  EXPECT_EQ(runs, (std::vector<std::string>{"periodic@1", "periodic@2", "untouched@2"}));
  // The repeating one fails at its first run, then counts on from there.
  EXPECT_THROW(engine->mainLoop.update(10), runtime::Error);
  // Its timer stayed at 20 through the first walk, fell to 10 in the second and reached 0 in this
  // third one.
  EXPECT_EQ(repeatingFailures, 1);
  EXPECT_FALSE(failsRepeating->done);
  // The timer is refilled although the function threw: 0 + 20.
  EXPECT_EQ(failsRepeating->timer, 20);
  EXPECT_EQ(tasks(), (std::vector<Dynamic>{Dynamic(periodic), Dynamic(failsRepeating)}));
}

TEST_F(TimedTaskTest, ATaskIsMadeReadWrittenAndAdvancedByName) {
  quorvel::engine::startup();
  const auto owner = engine->actors.createActorOfType(phage(), 0, 0, -1);
  int calls = 0;
  Dynamic seen;
  const Dynamic fn = Dynamic::function([&](runtime::Args a) {
    ++calls;
    seen = a.empty() ? Dynamic() : a[0];
    return Dynamic();
  });
  Dynamic task(
      runtime::createInstance("com.quorvel.behavior.TimedTask", std::vector<Dynamic>{fn, 20.7, true, Dynamic(owner)}));
  ASSERT_TRUE(task.isObject());
  // The 20.7 passed to the constructor is cut to 20 for both the interval and the timer.
  EXPECT_EQ(task.get("interval"), Dynamic(20));
  EXPECT_EQ(task.get("timer"), Dynamic(20));
  EXPECT_EQ(task.get("repeats"), Dynamic(true));
  EXPECT_EQ(task.get("actor").asObject(), owner);
  EXPECT_EQ(task.get("done"), Dynamic(false));
  EXPECT_EQ(task.get("actorCreateTime"), Dynamic(0.0));
  // Advances the task by 10 ms without the main loop: 20 to 10 with no call, then 10 to 0 with
  // one.
  task.callMethod("update", std::vector<Dynamic>{10});
  EXPECT_EQ(calls, 0);
  task.callMethod("update", std::vector<Dynamic>{10});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.asObject(), task.asObject()) << "the function is handed its task";
  EXPECT_EQ(task.get("timer"), Dynamic(20));
  // A write by name is cut to an integer as well, so 5.9 is read back as 5.
  task.set("timer", 5.9);
  EXPECT_EQ(task.get("timer"), Dynamic(5));
  // Without an actor and without repeating, the next 10 ms take the timer from 5 to -5: the
  // function runs a second time and the task is done.
  task.set("actor", Dynamic());
  task.set("repeats", false);
  task.callMethod("update", std::vector<Dynamic>{10});
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(task.get("done"), Dynamic(true));

  EXPECT_EQ(Script::staticClass().callStatic("getStepSize", {}), Dynamic(10));
}

TEST_F(TimedTaskTest, AddingNothingAddsNoTask) {
  testing_support::TraceCapture traces;
  engine->mainLoop.addTask(Dynamic());
  EXPECT_TRUE(tasks().empty());
  EXPECT_TRUE(traces.contains("null task"));
  // One written into the list by hand leaves it at the next step.
  tasks().push_back(Dynamic());
  // Placed behind the empty entry, so its run shows that the walk gets past it.
  later(10, note("next"));
  step();
  EXPECT_EQ(runs, std::vector<std::string>{"next@1"});
  EXPECT_TRUE(tasks().empty());
}

// Scene switches, on an engine without the actor fixture's own tables.
class TimedTaskSceneTest : public engine_testing::EngineTest {};

TEST_F(TimedTaskSceneTest, SwitchingScenesDiscardsThePendingTasks) {
  auto engine = start();
  std::vector<std::string> runs;
  // Unlike the other fixture's helper it notes the name alone, as there is no step counter here.
  auto note = [&](std::string name) {
    return Dynamic::function([&runs, name](runtime::Args) {
      runs.push_back(name);
      return Dynamic();
    });
  };
  ScriptTiming::runLater(50, note("old scene"));
  // One step of the old scene, which leaves the task 40 ms short of running.
  frame(11);
  engine->scenes.switchScene(1, nullptr, nullptr);
  // 100 ms in the new scene, more than enough for the remaining 40 if the task had survived the
  // switch.
  for (int i = 0; i < 10; ++i) frame(10);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(engine->mainLoop.tasks.asArray().items.empty());

  // A scene entered from inside a task (enterScene by name) ends that walk:
  // the rest of the old scene's tasks never run, and the new scene's tasks
  // wait for its steps.
  ScriptTiming::runLater(10, Dynamic::function([&](runtime::Args) {
                           Dynamic(engine).callMethod("enterScene", {});
                           // Scheduled after the switch, so it joins the new scene's tasks
                           // although the old scene's walk has not yet returned. It must not be
                           // advanced in this same step.
                           ScriptTiming::runLater(10, note("new scene"));
                           return Dynamic();
                         }));
  // Due in the same step as the switching task and listed behind it, so it would run if the walk
  // went on.
  ScriptTiming::runLater(10, note("old scene"));
  frame(10);
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(engine->mainLoop.inTaskWalk);
  // The new task's first 10 ms pass only now.
  frame(10);
  EXPECT_EQ(runs, std::vector<std::string>{"new scene"});
}

// A script with one number and one text attribute.
class TweenedScript : public quorvel::behavior::SceneScript {
  HELIX_SCRIPT(TweenedScript)
 public:
  double _Speed = 0;
  // Exists to be refused: a text attribute that `tweenNumber` finds but cannot tween.
  std::string _Name;
};

HELIX_DEFINE_SCRIPT(TweenedScript, quorvel::behavior::SceneScript) {
  c.attribute("Speed", &TweenedScript::_Speed).attribute("Name", &TweenedScript::_Name);
}

class TweenNumberTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Replaces the tween library's time source with the fixture's own clock, so results depend
    // only on the seconds given to `at`. It is set before a test starts a tween.
    kit::SimpleActuator::getTime = [this] { return clock; };
    // The next line makes the script by its class name, so the class must be registered first.
    runtime::registerClass(TweenedScript::staticClass());
    script = Dynamic(runtime::createInstance("scripts.TweenedScript", std::vector<Dynamic>{0, Dynamic()}));
  }
  void at(double seconds) {
    // The clock moves first, because the update computes the tweens from the time it reads.
    clock = seconds;
    kit::Actuate::update();
  }
  double speed() const { return script.get("_Speed").toFloat(); }

  double clock = 0;
  Dynamic script;
};

TEST_F(TweenNumberTest, ItTweensTheNamedAttributeLinearlyOverOneSecondByDefault) {
  // With neither duration nor easing given, 0.5 s is half of the default second, and 10 * 0.5 = 5.
  script.callMethod("tweenNumber", std::vector<Dynamic>{"Speed", 10});
  at(0.5);
  EXPECT_DOUBLE_EQ(speed(), 5);
  at(1.0);
  EXPECT_DOUBLE_EQ(speed(), 10);
  EXPECT_EQ(kit::Actuate::activeCount(), 0u);
}

TEST_F(TweenNumberTest, ItTakesTheDurationAndEasingGivenAndTakesOverARunningTween) {
  // Quadratic ease-in squares the elapsed share: at 1 s of 2 it is 0.5 * 0.5 = 0.25, and 8 * 0.25
  // = 2.
  script.callMethod("tweenNumber", std::vector<Dynamic>{"Speed", 8, 2, Dynamic(kit::Quad::easeIn())});
  at(1.0);
  EXPECT_DOUBLE_EQ(speed(), 2);  // a quarter of the way at half the time
  // The second tween starts from the current 2, not from 0 or 8, and takes the default second, so
  // it stands at 1 when the clock reads 1.5.
  script.callMethod("tweenNumber", std::vector<Dynamic>{"Speed", 0});
  at(1.5);
  EXPECT_DOUBLE_EQ(speed(), 1);
  // Past the end of both tweens: had the first one gone on, it would have left 8.
  at(3.0);
  EXPECT_DOUBLE_EQ(speed(), 0) << "the first tween no longer writes";
}

TEST_F(TweenNumberTest, AnAttributeItCannotTweenIsTracedAndLeftAlone) {
  testing_support::TraceCapture traces;
  // One name that matches no attribute and one that matches a text attribute.
  for (const char* name : {"Missing", "Name"}) {
    SCOPED_TRACE(name);
    // Emptied each turn so that a trace from the previous name cannot satisfy the check.
    traces.clear();
    script.callMethod("tweenNumber", std::vector<Dynamic>{name, 3});
    EXPECT_TRUE(traces.contains(name));
    EXPECT_EQ(kit::Actuate::activeCount(), 0u);
  }
  // Lets more than the default duration pass, so a tween started in spite of the trace would have
  // written by now.
  at(2.0);
  EXPECT_EQ(script.get("_Name"), Dynamic(""));
}

}  // namespace
