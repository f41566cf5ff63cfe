// VrkDynamicHelper: dynamic slots (a typecode and a 4-byte payload) to and
// from dynamic values.
//
// A slot reads as a boolean, integer, float or string, as a new list view
// (null for list address 0), or as a new record view of the slot's record
// type pointed at the payload address. The pooled read reuses one record
// view per record type instead.
//
// Depends on: VrkIO, the type system, the list views. Does not: copy records
// (a record in a slot is written by reference).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace vrk::core {
class VrkType;
class VrkObject;
}  // namespace vrk::core

namespace vrk::io {

class VrkIO;

struct VrkDynamicHelper : runtime::Object {
  HELIX_CLASS(VrkDynamicHelper)
  // One record view per record type, keyed by the type's identity.
  using Pool = std::unordered_map<const core::VrkType*, std::shared_ptr<core::VrkObject>>;

  static void writeDynamic(VrkIO& io, int32_t address, const runtime::Dynamic& value);
  static runtime::Dynamic readDynamic(VrkIO& io, int32_t address);
  static Pool createObjectPool() { return {}; }
  static runtime::Dynamic readDynamicUsingPool(VrkIO& io, int32_t address, Pool& pool);

  // A pool as scripts hold it: the object map `createObjectPool` gives by
  // name, from type object to view. Its entries are checked (each a record
  // view of its own type on `io`) on the way in; the views a read adds are
  // put back into the map.
  static Pool poolFromValue(VrkIO& io, const runtime::Dynamic& pool);
  static void poolIntoValue(const Pool& pool, const runtime::Dynamic& value);
};

}  // namespace vrk::io
