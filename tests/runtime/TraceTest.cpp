/*
 * Checks how control characters are written out. escapeControls() spells out each one and doubles
 * a backslash, so typed text can't pass for an escape; the default trace keeps line breaks and
 * tabs but indents each further line by four spaces.
 */
#include "runtime/Trace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TraceTest, EscapeControlsWritesEveryControlCharacterOut) {
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"plain text, kept: ü", "plain text, kept: ü"},
      {"https://collector.invalid/\r\nFake.cpp:1: forged", "https://collector.invalid/\\r\\nFake.cpp:1: forged"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"a\\x00 typed out", "a\\\\x00 typed out"},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::escapeControls(c.text), c.escaped) << c.escaped;
}

// The game's own traces keep their lines; none but a trace's own first line
// starts at the margin, and no other control character is written raw.
TEST(TraceTest, TheDefaultTraceWritesNoRawControlCharacterAndNoLineAtTheMargin) {
  // Texts with a null character are given with their length, because a string built from a bare
  // literal stops at the first one.
  const struct {
    std::string text, written;
  } cases[] = {
      {"Logical Width: 1024", "Logical Width: 1024"},
      {"URL request failed: http://a.invalid/\r\nFake.cpp:1: forged",
       "URL request failed: http://a.invalid/\\r\n    Fake.cpp:1: forged"},
      {"From source:\nvoid main() {\n\tgl_FragColor = c;\n}",
       "From source:\n    void main() {\n    \tgl_FragColor = c;\n    }"},
      {std::string("bell\a and nul\0", 14), "bell\\x07 and nul\\x00"},
  };
  for (const auto& c : cases) {
    // Taken once and passed on, so the expected line number follows the code when it moves.
    const auto where = runtime::SourceLocation::current();
    // Capturing must start before the trace writes; reading the output ends it, so each case
    // starts afresh.
    testing::internal::CaptureStderr();
    runtime::defaultTrace(c.text, where);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "TraceTest.cpp:" + std::to_string(where.line()) + ": " + c.written + "\n") << c.written;
  }
}

}  // namespace
