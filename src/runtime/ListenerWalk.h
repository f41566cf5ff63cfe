// The walk every listener list of the engine follows: by index, with the
// length read again before each call, stepping back when the function just
// called removed itself, so that a removal never makes the walk skip the
// next listener and listeners added during the walk run in the same walk.
#pragma once

#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace runtime {

// `invoke(listener)` calls one listener and returns whether it finished;
// one that failed (and was traced by the caller) is not checked for removal.
template <class Invoke>
void walkListeners(const Dynamic& list, Invoke&& invoke) {
  if (!list.isArray()) return;
  auto items = list.arrayPtr();
  for (int i = 0; i < static_cast<int>(items->items.size()); ++i) {
    const Dynamic f = items->items[i];
    if (invoke(f) && indexOf(items->items, f) < 0) --i;
  }
}

// Calls every listener with `args` followed by the list itself. A text
// error of one listener is traced (under `walker`, the name the trace gives
// the walk) and the walk goes on with the next, so that one failing script
// does not silence the others; any other error passes to the caller.
inline void callListeners(const Dynamic& list, std::vector<Dynamic> args, const char* walker = "listeners") {
  args.push_back(list);
  walkListeners(list, [&](const Dynamic& f) {
    try {
      f.call(args);
    } catch (const Error& e) {
      if (!e.isText()) throw;
      trace(Dynamic(std::string(walker) + ": " + e.value().toString()));
    }
    // Checked however the call ended: a listener that removed itself and
    // then threw text must not make the walk skip the next one.
    return true;
  });
}

}  // namespace runtime
