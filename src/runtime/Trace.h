// trace: the one global diagnostic output, with the position of the call.
//
// The trace function can be replaced (tests capture it, the configuration's
// release mode silences it). The default writes "File.cpp:42: text" to
// standard error, with no control character raw: text from outside (a
// setting, a URL, a file) cannot forge a line of the trace.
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
// The default: "<file name>:<line>: <text>" on standard error. A text of
// several lines keeps them, each after the first indented by four spaces
// (a trace's own lines start at the margin); every other control character
// is escaped as by escapeControls.
void defaultTrace(std::string_view text, const SourceLocation& where);
// `text` with its control characters written out: "\n", "\r", "\t" and
// "\xNN" for the others (DEL included), and a backslash as "\\", so that an
// outside value put in a message stays on its line and shows what it holds.
std::string escapeControls(std::string_view text);

}  // namespace runtime
