// TimedTask: a function run once after a delay, or again and again at a
// fixed period, on the engine's fixed-step clock (milliseconds). Scripts
// make them with api::ScriptTiming::runLater / runPeriodically; the engine
// keeps the current scene's tasks in its `tasks` list and advances each
// one by STEP_SIZE once per step.
//
// A task may belong to an actor: it then ends, unrun, once the actor is no
// longer alive, and stands still while the actor is paused. A task of the
// scene stands still while the engine is paused.
//
// Depends on: runtime, the actor's life flags, the engine's pause flag
// (EngineSettings). Does not: register itself with the engine, or catch
// what its function throws.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace quorvel::models {
class Actor;
}

namespace quorvel::behavior {

class TimedTask : public runtime::Object {
  HELIX_CLASS(TimedTask)
 public:
  TimedTask(runtime::Dynamic toExecute, int32_t interval, bool repeats, std::shared_ptr<models::Actor> actor = nullptr);

  // Called with the task itself as its one argument.
  runtime::Dynamic toExecute;
  int32_t interval;  // the delay of a one-shot task, the period of a repeating one
  bool repeats;
  std::shared_ptr<models::Actor> actor;  // null for a task of the scene
  int32_t timer;                         // ms left until the next run; may go negative
  bool done = false;
  double actorCreateTime = 0;  // kept for access by name; never set or read

  // Advances the task by `elapsed` ms and runs it when its countdown has
  // run out. Whatever the function throws passes on, after the task has
  // been counted as run (so a failing one-shot task does not run again at
  // every step).
  void update(int32_t elapsed);
};
using TimedTaskPtr = std::shared_ptr<TimedTask>;

}  // namespace quorvel::behavior
