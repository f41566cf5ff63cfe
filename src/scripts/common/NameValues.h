// Animation and control names that behaviours hold as attributes: null
// until the game data gives one. They are handed on as text, none as the
// empty text (no animation or control of the game has that name), and a
// current animation equals such a name only when one is given.
#pragma once

#include <string>

#include "runtime/Dynamic.h"

namespace scripts {

inline std::string nameText(const runtime::Dynamic& name) {
  if (name.isNull()) return {};
  return name.isString() ? name.asString() : name.toString();
}

inline bool isNamed(const std::string& current, const runtime::Dynamic& name) {
  return !name.isNull() && nameText(name) == current;
}

}  // namespace scripts
