// How a key-state listener reads its arguments: it is called with a pressed
// flag, a released flag and the listener list in every step in which its
// control went down or up.
#pragma once

#include "runtime/Dynamic.h"

namespace scripts {

// Whether the control went down in this step; false when the first
// argument is missing.
inline bool keyWentDown(runtime::Args args) { return !args.empty() && args[0].toBool(); }

}  // namespace scripts
