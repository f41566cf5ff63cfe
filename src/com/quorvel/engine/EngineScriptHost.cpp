/*
 * Answers the scripts' requests by locking the script API's weak engine reference; the listener
 * tables and the behaviour manager come back null once that engine is gone.
 */
#include "com/quorvel/engine/EngineScriptHost.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/Engine.h"

namespace quorvel::engine {

namespace {

class EngineScriptHost final : public behavior::ScriptHost {
 public:
  // Points into the engine, which the local lock stops holding on return, so a caller must not
  // keep it.
  event::EngineListeners* listenerTables() const override {
    auto e = behavior::Script::s.engine.lock();
    return e ? &e->listeners : nullptr;
  }

  void addTask(const runtime::Dynamic& task) const override { behavior::Script::engine()->mainLoop.addTask(task); }

  std::shared_ptr<behavior::BehaviorManager> sceneBehaviors() const override {
    auto e = behavior::Script::s.engine.lock();
    return e ? e->scenes.behaviors : nullptr;
  }
};

}  // namespace

behavior::ScriptHost& engineScriptHost() {
  static EngineScriptHost host;
  return host;
}

}  // namespace quorvel::engine
