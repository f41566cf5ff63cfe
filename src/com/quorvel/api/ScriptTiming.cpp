// The script API's timing operations: timed tasks on the engine's step
// clock (also as a script's own tasks, which test its behaviour's enabled
// flag), the step length, and tweening a script's own attribute.
#include <string>

#include "com/quorvel/api/ScriptTiming.h"
#include "com/quorvel/engine/Engine.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;
using behavior::TimedTask;

using runtime::Dynamic;

namespace {

std::shared_ptr<TimedTask> schedule(double delay, const Dynamic& toExecute, bool repeats,
                                    const std::shared_ptr<models::Actor>& actor) {
  auto task = std::make_shared<TimedTask>(toExecute, runtime::truncToInt(delay), repeats, actor);
  Script::engine()->mainLoop.addTask(Dynamic(task));
  return task;
}

}  // namespace

std::shared_ptr<TimedTask> ScriptTiming::runLater(double delay, const Dynamic& toExecute,
                                                  const std::shared_ptr<models::Actor>& actor) {
  return schedule(delay, toExecute, false, actor);
}

std::shared_ptr<TimedTask> ScriptTiming::runPeriodically(double interval, const Dynamic& toExecute,
                                                         const std::shared_ptr<models::Actor>& actor) {
  return schedule(interval, toExecute, true, actor);
}

int32_t ScriptTiming::getStepSize() { return engine::EngineLoop::loop.STEP_SIZE; }

}  // namespace quorvel::api

// A member of Script: it needs the script it is called on.
namespace quorvel::behavior {

using runtime::Dynamic;

std::shared_ptr<TimedTask> Script::runLater(double delay, const Dynamic& toExecute, const ActorArg& actor,
                                            WhenDisabled whenDisabled) {
  return api::ScriptTiming::runLater(delay, ownBody(toExecute, whenDisabled), actor);
}

std::shared_ptr<TimedTask> Script::runPeriodically(double interval, const Dynamic& toExecute, const ActorArg& actor,
                                                   WhenDisabled whenDisabled) {
  return api::ScriptTiming::runPeriodically(interval, ownBody(toExecute, whenDisabled), actor);
}

void Script::tweenNumber(const std::string& attributeName, double value, double duration, const Dynamic& easing) {
  const std::string field = toInternalName(attributeName);
  // The kit writes the eased value by name at every step: a name the class
  // does not have as a field would fail there, step after step.
  if (!getClass().findField(field) || !getField(field).isNumber()) {
    runtime::trace(Dynamic("Script.tweenNumber: no number attribute named \"" + attributeName + "\""));
    return;
  }
  auto self = weak_from_this().lock();
  if (!self) return;
  kit::EasingPtr ease = easing.isObject() ? std::dynamic_pointer_cast<kit::Easing>(easing.asObject()) : nullptr;
  if (!ease) ease = kit::Linear::easeNone();
  Dynamic properties = Dynamic::stringMap();
  properties.set(field, value);
  kit::Actuate::tween(Dynamic(self), duration, properties, true)->ease(ease);
}

}  // namespace quorvel::behavior

namespace quorvel::api {

using runtime::Dynamic;

void ScriptTiming::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("runLater", &ScriptTiming::runLater)
      .staticMethod("runPeriodically", &ScriptTiming::runPeriodically)
      .staticMethod("getStepSize", &ScriptTiming::getStepSize)
      .rawMethod("tweenNumber", [](Script& self, runtime::Args args) {
        self.tweenNumber(runtime::argAt<std::string>(args, 0), runtime::argAt<double>(args, 1),
                         runtime::argOr<double>(args, 2, 1.0), runtime::argAt<Dynamic>(args, 3));
        return Dynamic();
      });
}

}  // namespace quorvel::api
