// Captures every trace while it lives, and restores the previous trace
// function afterwards.
#pragma once

#include <string>
#include <vector>

#include "runtime/Trace.h"

namespace testing_support {

class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  runtime::TraceFunction previous_;
};

}  // namespace testing_support
