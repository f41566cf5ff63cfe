/*
 * Builds an attribute from its stored data and publishes its fields to the runtime by name.
 * Construction only stores what it is given: no value is converted or checked against the type
 * name.
 */
#include "com/quorvel/behavior/Attribute.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

// realValue and defaultValue are not parameters, so a new attribute starts with a null realValue
// and an empty defaultValue.
Attribute::Attribute(int32_t ID, std::string fieldName, std::string fullName, runtime::Dynamic value,
                     std::string type, runtime::Dynamic parent, bool hidden)
    : ID(ID),
      fieldName(std::move(fieldName)),
      fullName(std::move(fullName)),
      type(std::move(type)),
      value(std::move(value)),
      parent(std::move(parent)),
      hidden(hidden) {}

HELIX_DEFINE_CLASS(Attribute, "com.quorvel.behavior.Attribute", runtime::Object) {
  // The constructor's types are matched by position: the fourth is the stored value and the fifth
  // the type name, the reverse of the order in which those fields are declared.
  c.field("ID", &Attribute::ID)
      .field("fieldName", &Attribute::fieldName)
      .field("fullName", &Attribute::fullName)
      .field("type", &Attribute::type)
      .field("defaultValue", &Attribute::defaultValue)
      .field("value", &Attribute::value)
      .field("realValue", &Attribute::realValue)
      .field("parent", &Attribute::parent)
      .field("hidden", &Attribute::hidden)
      .constructor<int32_t, std::string, std::string, runtime::Dynamic, std::string, runtime::Dynamic, bool>();
}

}  // namespace quorvel::behavior
