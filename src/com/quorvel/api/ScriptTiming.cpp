// The script API's timing operations: timed tasks on the engine's step
// clock, the step length, and the names of a script's own tasks and tweens
// (Script::runLater, Script::tweenNumber: behavior/ScriptTiming.cpp).
#include <string>

#include "com/quorvel/api/ScriptTiming.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "com/quorvel/engine/EngineLoop.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::api {

using behavior::Script;
using behavior::TimedTask;

using runtime::Dynamic;

std::shared_ptr<TimedTask> ScriptTiming::runLater(double delay, const Dynamic& toExecute,
                                                  const std::shared_ptr<models::Actor>& actor) {
  // The false asks the shared scheduler for a single run; runPeriodically makes the same call with
  // true, so a change in Script::schedule reaches both.
  return Script::schedule(delay, toExecute, false, actor);
}

std::shared_ptr<TimedTask> ScriptTiming::runPeriodically(double interval, const Dynamic& toExecute,
                                                         const std::shared_ptr<models::Actor>& actor) {
  return Script::schedule(interval, toExecute, true, actor);
}

// Read from the engine's loop on each call and not copied, so a script gets the same step length
// the engine holds.
int32_t ScriptTiming::getStepSize() { return engine::EngineLoop::loop.STEP_SIZE; }

// Scripts find these operations by the quoted names, so renaming a C++ function is harmless while
// changing a string breaks the scripts that use it.
void ScriptTiming::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("runLater", &ScriptTiming::runLater)
      .staticMethod("runPeriodically", &ScriptTiming::runPeriodically)
      .staticMethod("getStepSize", &ScriptTiming::getStepSize)
      .rawMethod("tweenNumber", [](Script& self, runtime::Args args) {
        // Unlike the three static entries, this one needs a Script instance. The third argument
        // falls back to 1.0, and the fourth is handed on untyped.
        self.tweenNumber(runtime::argAt<std::string>(args, 0), runtime::argAt<double>(args, 1),
                         runtime::argOr<double>(args, 2, 1.0), runtime::argAt<Dynamic>(args, 3));
        return Dynamic();
      });
}

}  // namespace quorvel::api
