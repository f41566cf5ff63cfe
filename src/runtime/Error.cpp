/*
 * Turns runtime failures into thrown Errors whose value is a string.
 */
#include "runtime/Error.h"

namespace runtime {

// Members initialise in declaration order, so text_ reads the filled value_, not the moved-from
// parameter.
Error::Error(Dynamic value) : value_(std::move(value)), text_(value_.toString()) {}

void throwText(std::string message) { throw Error(Dynamic(std::move(message))); }
void throwNullReference() { throwText(NULL_OBJECT_REFERENCE); }
void throwNullFunction() { throwText(NULL_FUNCTION_POINTER); }
void throwBadCast() { throwText(BAD_CAST); }
void throwOutOfRange() { throwText(INDEX_OUT_OF_RANGE); }

}  // namespace runtime
