// Stored types (see SubstituteType.h).
#include "vrk/core/SubstituteType.h"

#include "runtime/CheckedValue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/TypeValues.h"

namespace vrk::core {

// Links a stored type to live type objects: the parent and field types, kept as names, are looked
// up in one map. Scripts call it by name through a wrapper that checks their string map and
// converts it first.
void SubstituteType::mapTypes(const TypeMap& types) {
  // A parent name that is absent or mapped to null gives no parent, not an error.
  auto parent = types.find(parentName_);
  const ComposedType* found = parent == types.end() || !parent->second ? nullptr : parent->second->asComposed();
  // A parent chain that comes back to this type would never end.
  if (found && found->isA(this))
    runtime::throwText("Stored type " + name_ + " can't derive from " + found->getName() + ", which derives from it");
  // Set only after the check above: if B already derives from A, giving A the parent B throws and
  // A keeps its old links.
  parent_ = found;
  for (auto& f : fields_) {
    // The cast is unchecked, so fields_ must hold only SubstituteField objects.
    auto* field = static_cast<SubstituteField*>(f.get());
    auto type = types.find(field->getTypeName());
    // An unknown name clears the type set by an earlier mapping.
    field->setType(type == types.end() ? nullptr : type->second);
  }
}

HELIX_DEFINE_CLASS(SubstituteField, "vrk.core.reflect.SubstituteField", VrkField) {
  c.readOnly("typeName", &SubstituteField::typeName_);
}

HELIX_DEFINE_CLASS(SubstituteType, "vrk.core.reflect.SubstituteType", ComposedType) {
  c.readOnly("parentName", &SubstituteType::parentName_)
      .rawMethod("mapTypes", [](SubstituteType& t, runtime::Args a) -> runtime::Dynamic {
        // By name the map is a string map from type name to type object.
        const runtime::Dynamic map = a.empty() ? runtime::Dynamic() : a[0];
        if (!map.isStringMap())
          runtime::throwText("SubstituteType.mapTypes takes a map from type name to type, not " +
                             runtime::describeValue(map));
        // Filled completely before the type is touched, so one bad entry changes nothing.
        TypeMap types;
        for (const auto& [name, type] : map.asStringMap().items) {
          if (!type.isNull() && !(type.isObject() && std::dynamic_pointer_cast<VrkType>(type.asObject())))
            runtime::throwText("SubstituteType.mapTypes: the entry " + name + " is " + runtime::describeValue(type) +
                               ", not a type");
          // Null entries are kept as null; the others become raw pointers that own nothing.
          types[name] = type.isNull() ? nullptr : std::dynamic_pointer_cast<VrkType>(type.asObject()).get();
        }
        t.mapTypes(types);
        return {};
      });
}

}  // namespace vrk::core
