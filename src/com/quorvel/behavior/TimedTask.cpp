#include "com/quorvel/behavior/TimedTask.h"

#include <limits>
#include <utility>
#include <vector>

#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

using runtime::Dynamic;

namespace {

// The countdown saturates instead of wrapping: a period below the step (or a
// negative one) lets the timer fall further behind at every step, and a
// delay of minus infinity starts it at the lowest integer.
int32_t saturated(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

TimedTask::TimedTask(Dynamic toExecute, int32_t interval, bool repeats, std::shared_ptr<models::Actor> actor)
    : toExecute(std::move(toExecute)), interval(interval), repeats(repeats), actor(std::move(actor)), timer(interval) {}

void TimedTask::update(int32_t elapsed) {
  if (actor) {
    if (!actor->isAlive()) {
      done = true;
      return;
    }
    // An actor's task keeps counting while the engine is paused, as long as
    // the actor itself is not.
    if (actor->isPaused()) return;
  } else if (settings::EngineSettings::s.paused) {
    return;
  }
  timer = saturated(int64_t(timer) - elapsed);
  if (timer > 0) return;

  // `repeats` is read after the call, so the function can end a repeating
  // task; a `done` it set itself is overwritten.
  auto fired = [this] {
    done = !repeats;
    if (repeats) timer = saturated(int64_t(timer) + interval);  // the overshoot carries over
  };
  // Held for the call: the function may drop the last other reference (a
  // script clearing the field it kept the task in while the engine's list
  // no longer holds it).
  const runtime::ObjectPtr self = weak_from_this().lock();
  try {
    toExecute.call(std::vector<Dynamic>{Dynamic(self)});
  } catch (...) {
    fired();
    throw;
  }
  fired();
}

HELIX_DEFINE_CLASS(TimedTask, "com.quorvel.behavior.TimedTask", runtime::Object) {
  c.constructor<Dynamic, int32_t, bool, std::shared_ptr<models::Actor>>()
      .field("toExecute", &TimedTask::toExecute)
      .field("interval", &TimedTask::interval)
      .field("repeats", &TimedTask::repeats)
      .field("actor", &TimedTask::actor)
      .field("timer", &TimedTask::timer)
      .field("done", &TimedTask::done)
      .field("actorCreateTime", &TimedTask::actorCreateTime)
      .method("update", &TimedTask::update);
}

}  // namespace quorvel::behavior
