// Errors thrown by scripts, listeners and the runtime itself.
//
// `Error` carries any Dynamic value, as a script's `throw` does. A "text
// error" is one whose value is a string: listener guards trace those and go
// on, and let every other value pass. The runtime's own failures (a null
// reference, a null function, a bad cast, an index out of range) are text
// errors, so guards treat them as a script's own messages.
//
// Depends on: Dynamic. Does not: catch anything.
#pragma once

#include <exception>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {

class Error : public std::exception {
 public:
  explicit Error(Dynamic value);
  const Dynamic& value() const { return value_; }
  bool isText() const { return value_.isString(); }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  Dynamic value_;
  std::string text_;
};

inline constexpr const char* NULL_OBJECT_REFERENCE = "Null Object Reference";
inline constexpr const char* NULL_FUNCTION_POINTER = "Null Function Pointer";
inline constexpr const char* BAD_CAST = "Bad Cast";
inline constexpr const char* INDEX_OUT_OF_RANGE = "Index Out Of Range";

[[noreturn]] void throwText(std::string message);
[[noreturn]] void throwNullReference();
[[noreturn]] void throwNullFunction();
[[noreturn]] void throwBadCast();
[[noreturn]] void throwOutOfRange();

// Returns p, or throws "Null Object Reference" when it is null: for pointers
// that a script or a data file can leave empty.
template <class P>
P& checked(P& p) {
  if (!p) throwNullReference();
  return p;
}

}  // namespace runtime
