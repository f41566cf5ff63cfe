// ScriptTiming: the script API's operations on timed tasks on the engine's step
// clock and the step length (ScriptTiming.cpp), registered by name on the
// Script class by describe(); the game's scripts reach them unqualified through
// the bases in GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
class TimedTask;
}  // namespace quorvel::behavior
namespace quorvel::models {
class Actor;
}  // namespace quorvel::models

namespace quorvel::api {

struct ScriptTiming {
  // A one-shot task that runs toExecute(task) once `delay` ms of steps have
  // passed (the delay truncated toward zero; NaN counts as 0, values beyond
  // the integers saturate), added to the engine's tasks. With an actor the
  // task ends with it and waits while it is paused; without one it waits
  // while the engine is paused.
  static std::shared_ptr<behavior::TimedTask> runLater(double delay, const runtime::Dynamic& toExecute,
                                                       const std::shared_ptr<models::Actor>& actor = nullptr);
  // The same, run again every `interval` ms.
  static std::shared_ptr<behavior::TimedTask> runPeriodically(double interval, const runtime::Dynamic& toExecute,
                                                              const std::shared_ptr<models::Actor>& actor = nullptr);
  // The engine's fixed step in ms.
  static int32_t getStepSize();

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
