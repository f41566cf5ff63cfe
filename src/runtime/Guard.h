// The listener guard: every listener, behaviour initialisation and task runs
// inside it. A text error (a thrown string, the runtime's own errors
// included) is traced and swallowed so the caller's walk goes on; any other
// thrown value passes to the caller.
#pragma once

#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace runtime {

// Runs fn under the guard; true when it finished, false when a text error
// was traced.
template <class F>
bool guarded(F&& fn, const SourceLocation& where = SourceLocation::current()) {
  try {
    fn();
    return true;
  } catch (const Error& e) {
    if (!e.isText()) throw;
    trace(e.value(), where);
    return false;
  }
}

}  // namespace runtime
