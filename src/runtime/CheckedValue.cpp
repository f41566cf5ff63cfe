/*
 * Words the error for a refused field write, naming the given value by its class or its kind.
 */
#include "runtime/CheckedValue.h"

namespace runtime {

std::string describeValue(const Dynamic& value) {
  if (value.isNull()) return "null";
  if (value.isObject()) return "a " + value.asObject()->getClass().name();
  const std::string kind = Dynamic::typeName(value.type());
  // The article follows the sound of the kind, as in "an IntMap" but "a Float"; objects, handled
  // above, get "a" whatever their class.
  return (kind == "Int" || kind == "Array" || kind == "IntMap" || kind == "ObjectMap" ? "an " : "a ") + kind;
}

void throwWrongValue(const Class& owner, const char* field, const std::string& wanted, const Dynamic& given) {
  throwText("Field " + std::string(field) + " of " + owner.name() + " wants " + wanted + ", not " +
            describeValue(given));
}

}  // namespace runtime
