/*
 * Turns a value into text and hands it, with the position of the call, to one replaceable
 * function. trace and the functions that set, read or silence the output share the object behind
 * current(), so a replacement applies from the next trace on. The default writer escapes like
 * escapeControls, but leaves tabs and backslashes as they are and indents after a line feed.
 */
#include "runtime/Trace.h"

#include <cstdio>
#include <string>

namespace runtime {

namespace {
TraceFunction& current() {
  static TraceFunction fn = defaultTrace;
  return fn;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void appendEscaped(std::string& out, unsigned char c) {
  static const char HEX[] = "0123456789abcdef";
  switch (c) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
  }
}
}  // namespace

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const unsigned char c : text) {
    // Doubled so that a backslash followed by "n" in the text cannot be mistaken for an escaped
    // line feed.
    if (c == '\\')
      out += "\\\\";
    else if (isControl(c))
      appendEscaped(out, c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

void defaultTrace(std::string_view text, const SourceLocation& where) {
  std::string_view file = where.file_name();
  auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  // Line breaks stay (shader sources and error reports span lines) but
  // never start a line at the margin, where only a trace's own start is.
  std::string shown;
  shown.reserve(text.size());
  for (const unsigned char c : text) {
    if (c == '\n')
      shown += "\n    ";
    else if (c == '\t' || !isControl(c))
      shown += static_cast<char>(c);
    else
      appendEscaped(shown, c);
  }
  // The precision bounds the file name, which is only a view; "%s" prints the whole text because a
  // NUL in it has already become "\x00".
  std::fprintf(stderr, "%.*s:%u: %s\n", static_cast<int>(file.size()), file.data(), static_cast<unsigned>(where.line()),
               shown.c_str());
}

void trace(const Dynamic& value, const SourceLocation& where) {
  const auto& fn = current();
  if (fn) fn(value.toString(), where);
}

void setTraceFunction(TraceFunction fn) { current() = fn ? std::move(fn) : TraceFunction(defaultTrace); }

const TraceFunction& traceFunction() { return current(); }

void silenceTrace() {
  // A function that does nothing, not an empty one, which setTraceFunction would turn back into
  // the default.
  current() = [](std::string_view, const SourceLocation&) {};
}

}  // namespace runtime
