// What the script itself needs of the engine: the engine by name, and the
// scene's behaviour manager for a scene script that disables itself.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/ScriptHost.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "runtime/Error.h"

namespace quorvel::behavior {

std::shared_ptr<engine::Engine> Script::engine() {
  auto e = s.engine.lock();
  if (!e) runtime::throwNullReference();
  return e;
}

void Script::disableThisBehavior() {
  // A script without a behaviour (the plain fallback) has nothing to
  // disable; nor has one whose scene is gone.
  auto owner = wrapper.lock();
  const ScriptHost* host = ScriptHost::current();
  if (!owner || !host) return;
  if (const auto behaviors = host->sceneBehaviors()) behaviors->disableBehavior(owner->name);
}

}  // namespace quorvel::behavior
