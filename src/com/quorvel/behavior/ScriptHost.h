// ScriptHost: what a script's own operations reach of the engine that
// runs it — the listener tables its adders append to, the task list its
// timed tasks join, and the loaded scene's behaviours, in which a scene
// script disables its own.
//
// The behaviour runtime never includes the engine: the engine implements
// this and hands it over when it is made (`setCurrent`). The host answers
// for the engine the scripts work on (Script::s.engine); without a host,
// or while that engine is gone, there are no tables and no behaviours, and
// a task cannot be added.
//
// Depends on: the listener tables' declaration, runtime. Does not: own the
// tables, the tasks or the behaviours.
#pragma once

#include <memory>

#include "runtime/Dynamic.h"

namespace quorvel::event {
struct EngineListeners;
}

namespace quorvel::behavior {

class BehaviorManager;

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // Null before the first engine is made.
  static ScriptHost* current() { return current_; }
  static void setCurrent(ScriptHost* host) { current_ = host; }

  // The running engine's listener tables; null while no engine runs. The
  // tables themselves are null between a scene's clean-up and the next load.
  virtual event::EngineListeners* listenerTables() const = 0;
  // Adds the task to the running engine's tasks; a null-reference error
  // while no engine runs.
  virtual void addTask(const runtime::Dynamic& task) const = 0;
  // The loaded scene's behaviour manager; null while no scene is loaded or
  // no engine runs.
  virtual std::shared_ptr<BehaviorManager> sceneBehaviors() const = 0;

 private:
  static inline ScriptHost* current_ = nullptr;
};

}  // namespace quorvel::behavior
