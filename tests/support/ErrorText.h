// The text of the error a call throws, or "" when it throws none.
#pragma once

#include <functional>
#include <string>

#include "runtime/Error.h"

namespace testing_support {

inline std::string errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const runtime::Error& e) {
    return e.value().toString();
  }
  return "";
}

}  // namespace testing_support
