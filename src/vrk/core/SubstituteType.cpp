// Stored types (see SubstituteType.h).
#include "vrk/core/SubstituteType.h"

namespace vrk::core {

void SubstituteType::mapTypes(const TypeMap& types) {
  auto parent = types.find(parentName_);
  parent_ = parent == types.end() || !parent->second ? nullptr : parent->second->asComposed();
  for (auto& f : fields_) {
    auto* field = static_cast<SubstituteField*>(f.get());
    auto type = types.find(field->getTypeName());
    field->setType(type == types.end() ? nullptr : type->second);
  }
}

}  // namespace vrk::core
