/*
 * Creates, clears and registers the listener tables by expanding the header's list with a
 * different macro each time; hasKeyPressedListeners is outside that list, so each function handles
 * it separately.
 */
#include "com/quorvel/engine/EngineListeners.h"

#include "com/quorvel/engine/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::engine {

void EngineListeners::newListenerTables() {
// The kind is pasted in as the factory's name: whenPausedListeners becomes
// runtime::Dynamic::array().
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

void EngineListeners::describe(EngineClassBuilder& c) {
// Stringizing makes the field's spelling its script name, so renaming a table in the list renames
// it for scripts.
#define QUORVEL_LISTENER_NAME(name, kind) c.field(#name, &EngineListeners::name);
  QUORVEL_LISTENER_TABLES(QUORVEL_LISTENER_NAME)
#undef QUORVEL_LISTENER_NAME
  c.field("hasKeyPressedListeners", &EngineListeners::hasKeyPressedListeners);
}

}  // namespace quorvel::engine
