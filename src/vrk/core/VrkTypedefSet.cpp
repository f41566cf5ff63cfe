// Typedef sets (see VrkTypedefSet.h).
#include "vrk/core/VrkTypedefSet.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/HeaderRecords.h"
#include "vrk/core/TypeValues.h"

namespace vrk::core {

// Numbers types by their position in one list. The shared basic list is made once and copied into
// each set by build, which then runs the derived hook and fills the map from type back to
// typecode. Lookups by number use the list and lookups by type use the map, so the two agree only
// once build has run.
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
  // The hook appends after the nine basic types, so its first type gets typecode 9. A type
  // appended twice stays in the list twice, but the map keeps its later number.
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
  // 0 is also boolean's typecode, so only `contains` tells a missing type from that one.
  return it == typecodes.end() ? 0 : it->second;
}

HELIX_DEFINE_CLASS(VrkTypedefSet, "vrk.core.VrkTypedefSet", runtime::Object) {
  c.staticProperty("basicTypes", [] { return typeArray(basicTypes()); })
      .readOnlyProperty("types", [](VrkTypedefSet& s) { return typeArray(s.types); })
      .readOnlyProperty("typecodes", [](VrkTypedefSet& s) { return typecodeMap(s.typecodes); })
      .method("getHash", &VrkTypedefSet::getHash)
      // The hook belongs to the set's creation: once typecodes are given,
      // types appended later would have none, and a reader built from the
      // set would find no type at their place.
      .rawMethod("addTypes",
                 [](VrkTypedefSet& s, runtime::Args) -> runtime::Dynamic {
                   if (!s.typecodes.empty())
                     runtime::throwText("VrkTypedefSet.addTypes: the set is built; its types are numbered once");
                   // Types added here before build don't last: build assigns the list afresh and
                   // runs the hook again.
                   s.addTypes();
                   return {};
                 })
      .rawMethod("getTypes", [](VrkTypedefSet& s, runtime::Args) { return typeArray(s.getTypes()); })
      .method("getType", &VrkTypedefSet::getType)
      .method("getTypecode", &VrkTypedefSet::getTypecode);
}

}  // namespace vrk::core
