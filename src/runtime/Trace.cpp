#include "runtime/Trace.h"

#include <cstdio>
#include <string>

namespace runtime {

namespace {
TraceFunction& current() {
  static TraceFunction fn = defaultTrace;
  return fn;
}
}  // namespace

void defaultTrace(std::string_view text, const SourceLocation& where) {
  std::string_view file = where.file_name();
  auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::fprintf(stderr, "%.*s:%u: %.*s\n", static_cast<int>(file.size()), file.data(),
               static_cast<unsigned>(where.line()), static_cast<int>(text.size()), text.data());
}

void trace(const Dynamic& value, const SourceLocation& where) {
  const auto& fn = current();
  if (fn) fn(value.toString(), where);
}

void setTraceFunction(TraceFunction fn) { current() = fn ? std::move(fn) : TraceFunction(defaultTrace); }

const TraceFunction& traceFunction() { return current(); }

void silenceTrace() {
  current() = [](std::string_view, const SourceLocation&) {};
}

}  // namespace runtime
