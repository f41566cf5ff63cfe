// trace: the one global diagnostic output, with the position of the call.
//
// The trace function can be replaced (tests capture it, the configuration's
// release mode silences it). The default writes "File.cpp:42: text" to
// standard error.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/Dynamic.h"
#include "runtime/SourceLocation.h"

namespace runtime {

using TraceFunction = std::function<void(std::string_view text, const SourceLocation& where)>;

void trace(const Dynamic& value, const SourceLocation& where = SourceLocation::current());

// Replaces the trace function; an empty function restores the default.
void setTraceFunction(TraceFunction fn);
const TraceFunction& traceFunction();
// Makes trace do nothing.
void silenceTrace();
// The default: "<file name>:<line>: <text>" on standard error.
void defaultTrace(std::string_view text, const SourceLocation& where);

}  // namespace runtime
