// trace: the one global diagnostic output, with the position of the call.
//
// The trace function can be replaced (tests capture it, the configuration's
// release mode silences it). The default writes "File.cpp:42: text" to
// standard error.
#pragma once

#include <functional>
#include <source_location>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

using TraceFunction = std::function<void(std::string_view text, const std::source_location& where)>;

void trace(const Dynamic& value, const std::source_location& where = std::source_location::current());

// Replaces the trace function; an empty function restores the default.
void setTraceFunction(TraceFunction fn);
const TraceFunction& traceFunction();
// Makes trace do nothing.
void silenceTrace();
// The default: "<file name>:<line>: <text>" on standard error.
void defaultTrace(std::string_view text, const std::source_location& where);

}  // namespace runtime
