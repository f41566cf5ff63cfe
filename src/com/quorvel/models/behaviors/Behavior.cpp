// The behaviour's data: what the game data gives it, and its script class
// looked up by name for a live behaviour. Making and running its script is
// the behaviour runtime's (behavior/BehaviorScripts.cpp).
#include "com/quorvel/models/behaviors/Behavior.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models::behaviors {

using runtime::Dynamic;

Behavior::Behavior(Dynamic parent, std::weak_ptr<runtime::Object> engine, int32_t ID, std::string name,
                   std::string classname, bool enabled, bool drawable, Dynamic attributes, std::string type,
                   bool isEvent)
    : parent(std::move(parent)),
      engine(std::move(engine)),
      enabled(enabled),
      drawable(drawable),
      isEvent(isEvent),
      ID(ID),
      name(std::move(name)),
      type(std::move(type)),
      classname(std::move(classname)),
      attributes(std::move(attributes)) {
  // Definitions never run a script, so only live behaviours look their class up.
  if (this->engine.expired()) return;
  try {
    cls = runtime::findClass(this->classname);
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    runtime::trace("Could not load: " + this->classname);
    runtime::trace(e.value());
    cls = nullptr;
  }
}

}  // namespace quorvel::models::behaviors
