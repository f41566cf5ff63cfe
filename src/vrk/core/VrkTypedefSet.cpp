// Typedef sets (see VrkTypedefSet.h).
#include "vrk/core/VrkTypedefSet.h"

#include "runtime/ClassBuilder.h"
#include "vrk/core/HeaderRecords.h"

namespace vrk::core {

const std::vector<const VrkType*>& VrkTypedefSet::basicTypes() {
  static const std::vector<const VrkType*> types = [] {
    VrkHeader::initializeType();
    VrkTypeInfo::initializeType();
    VrkFieldInfo::initializeType();
    std::vector<const VrkType*> all = VrkTypes::all();
    all.push_back(VrkHeader::VRK_HEADER.get());
    all.push_back(VrkTypeInfo::VRK_TYPE_INFO.get());
    all.push_back(VrkFieldInfo::VRK_FIELD_INFO.get());
    return all;
  }();
  return types;
}

void VrkTypedefSet::build() {
  types = basicTypes();
  typecodes.clear();
  addTypes();
  for (size_t i = 0; i < types.size(); ++i) typecodes[types[i]] = static_cast<int32_t>(i);
}

const VrkType* VrkTypedefSet::getType(int32_t typecode) const {
  if (typecode < 0 || static_cast<size_t>(typecode) >= types.size()) return nullptr;
  return types[static_cast<size_t>(typecode)];
}

int32_t VrkTypedefSet::getTypecode(const VrkType* type) const {
  auto it = typecodes.find(type);
  return it == typecodes.end() ? 0 : it->second;
}

HELIX_DEFINE_CLASS(VrkTypedefSet, "vrk.core.VrkTypedefSet", runtime::Object) {
  c.method("getHash", &VrkTypedefSet::getHash).method("addTypes", &VrkTypedefSet::addTypes);
}

}  // namespace vrk::core
