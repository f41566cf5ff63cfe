// VrkTypedefSet: numbers types with typecodes.
//
// Every set starts with the nine types of typecodes 0 to 8 (the six basic
// types and the container's three records); a derived set appends its own
// record types in `addTypes` and names its schema with `getHash`. Call
// `build()` once after construction (the two-step creation lets the derived
// hook run): only then are typecodes assigned.
//
// Depends on: the type system, the container records. Does not: read files.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"
#include "vrk/core/VrkType.h"

namespace vrk::core {

class VrkTypedefSet : public runtime::Object {
  HELIX_CLASS(VrkTypedefSet)
 public:
  // The nine types of typecodes 0 to 8, built on first use.
  static const std::vector<const VrkType*>& basicTypes();

  VrkTypedefSet() = default;
  // Runs the creation steps: the basic types, the hook, then the typecodes.
  void build();

  virtual void addTypes() {}
  virtual int32_t getHash() const { return 0; }

  const std::vector<const VrkType*>& getTypes() const { return types; }
  // Null for a typecode outside the set.
  const VrkType* getType(int32_t typecode) const;
  // 0 for a type that is not in the set.
  int32_t getTypecode(const VrkType* type) const;
  // True when `type` is numbered by this set.
  bool contains(const VrkType* type) const { return typecodes.count(type) != 0; }

 protected:
  std::vector<const VrkType*> types;
  std::unordered_map<const VrkType*, int32_t> typecodes;
};

}  // namespace vrk::core
