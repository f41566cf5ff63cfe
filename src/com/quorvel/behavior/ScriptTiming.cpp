// A script's own timing: tasks on the engine's step clock made from its
// bodies (which test its behaviour's enabled flag), and tweening its own
// attribute. Their names for scripts are registered by api/ScriptTiming.cpp.
#include <string>

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/behavior/ScriptHost.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using runtime::Dynamic;

std::shared_ptr<TimedTask> Script::schedule(double delay, const Dynamic& toExecute, bool repeats,
                                            const ActorArg& actor) {
  auto task = std::make_shared<TimedTask>(toExecute, runtime::truncToInt(delay), repeats, actor);
  const ScriptHost* host = ScriptHost::current();
  if (!host) runtime::throwNullReference();
  host->addTask(Dynamic(task));
  return task;
}

std::shared_ptr<TimedTask> Script::runLater(double delay, const Dynamic& toExecute, const ActorArg& actor,
                                            WhenDisabled whenDisabled) {
  return schedule(delay, ownBody(toExecute, whenDisabled), false, actor);
}

std::shared_ptr<TimedTask> Script::runPeriodically(double interval, const Dynamic& toExecute, const ActorArg& actor,
                                                   WhenDisabled whenDisabled) {
  return schedule(interval, ownBody(toExecute, whenDisabled), true, actor);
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
