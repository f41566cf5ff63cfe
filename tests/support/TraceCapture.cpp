/*
 * Swaps in a trace function that copies text into lines_ and puts the saved one back on
 * destruction, so nested captures must end in reverse order.
 */
#include "support/TraceCapture.h"

namespace testing_support {

TraceCapture::TraceCapture() : previous_(runtime::traceFunction()) {
  runtime::setTraceFunction([this](std::string_view text, const std::source_location&) { lines_.emplace_back(text); });
}

TraceCapture::~TraceCapture() { runtime::setTraceFunction(previous_); }

bool TraceCapture::contains(const std::string& fragment) const {
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace testing_support
