#include "com/quorvel/event/EngineListeners.h"

#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/ListenerWalk.h"
#include "runtime/Trace.h"

namespace quorvel::event {

using runtime::Dynamic;

void EngineListeners::walk(const Dynamic& listeners, std::initializer_list<Dynamic> values) {
  // The trace names the walk by its arity, as scripts name it
  // (invokeListeners, invokeListeners2 ... invokeListeners6).
  const std::string invoker =
      values.size() == 0 ? "invokeListeners" : "invokeListeners" + std::to_string(values.size() + 1);
  // Text errors of a listener are traced and the walk goes on; others pass.
  // The walk keeps its state in locals only, so a value that passes leaves
  // nothing half-set.
  runtime::callListeners(listeners, std::vector<Dynamic>(values), ("Engine::" + invoker).c_str());
}

void EngineListeners::callKeyListeners(const std::string& control, bool pressed, bool released) const {
  // Held: a listener may replace the table, or the control's list in it.
  const Dynamic table = whenKeyPressedListeners;
  if (!table.isStringMap()) return;
  const auto& items = table.asStringMap().items;
  const auto at = items.find(control);
  if (at == items.end()) return;
  const Dynamic list = at->second;
  invokeListeners(list, pressed, released);
}

void EngineListeners::newListenerTables() {
#define QUORVEL_LISTENER_NEW(name, kind) name = runtime::Dynamic::kind();
  QUORVEL_LISTENER_TABLES(QUORVEL_LISTENER_NEW)
#undef QUORVEL_LISTENER_NEW
  hasKeyPressedListeners = false;
}

void EngineListeners::clearListenerTables() {
#define QUORVEL_LISTENER_CLEAR(name, kind) name = runtime::Dynamic();
  QUORVEL_LISTENER_TABLES(QUORVEL_LISTENER_CLEAR)
#undef QUORVEL_LISTENER_CLEAR
  hasKeyPressedListeners = false;
}

}  // namespace quorvel::event
