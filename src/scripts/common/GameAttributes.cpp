#include "scripts/common/GameAttributes.h"

#include "com/quorvel/api/ScriptScenes.h"
#include "runtime/Dynamic.h"

namespace scripts {

using quorvel::api::ScriptScenes;

namespace {

// Numbers and booleans count; a text or a list an outside file stored
// under the name is read as nothing rather than failing the listener.
bool countable(const runtime::Dynamic& v) { return v.isNumber() || v.isBool(); }

}  // namespace

bool attributeHolds(const std::string& name) {
  const runtime::Dynamic v = ScriptScenes::getGameAttribute(name);
  return countable(v) && v.toInt() != 0;
}

double attributeNumber(const std::string& name) {
  const runtime::Dynamic v = ScriptScenes::getGameAttribute(name);
  return countable(v) ? v.toFloat() : 0.0;
}

void addToAttribute(const std::string& name, double by) {
  ScriptScenes::setGameAttribute(name, runtime::Dynamic(attributeNumber(name) + by));
}

}  // namespace scripts
