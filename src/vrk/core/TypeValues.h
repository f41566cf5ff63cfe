// Type objects as the values scripts see: the type system's members by name
// hand out the shared type and field objects themselves, so that a script
// compares them by identity as the readers do.
//
// A type is held by a shared pointer wherever a script can reach it (the
// basic types, every record type, a reader's stored types); one that is not
// (a type made on the stack) reads as null rather than failing.
//
// Depends on: the type system, runtime conversions. Does not: own any type.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "vrk/core/VrkType.h"

namespace vrk::core {

inline runtime::Dynamic objectValue(const runtime::Object* object) {
  if (!object) return {};
  return runtime::Dynamic(std::const_pointer_cast<runtime::Object>(object->weak_from_this().lock()));
}

inline runtime::Dynamic typeValue(const VrkType* type) { return objectValue(type); }

inline runtime::Dynamic typeArray(const std::vector<const VrkType*>& types) {
  std::vector<runtime::Dynamic> items;
  items.reserve(types.size());
  for (const auto* type : types) items.push_back(typeValue(type));
  return runtime::Dynamic::array(std::move(items));
}

inline runtime::Dynamic fieldArray(const std::vector<std::shared_ptr<VrkField>>& fields) {
  std::vector<runtime::Dynamic> items(fields.begin(), fields.end());
  return runtime::Dynamic::array(std::move(items));
}

// Type object to typecode, keyed by identity as the set keys it, in
// typecode order.
inline runtime::Dynamic typecodeMap(const std::unordered_map<const VrkType*, int32_t>& typecodes) {
  std::vector<std::pair<int32_t, const VrkType*>> byCode;
  byCode.reserve(typecodes.size());
  for (const auto& [type, code] : typecodes) byCode.emplace_back(code, type);
  std::sort(byCode.begin(), byCode.end());
  runtime::Dynamic map = runtime::Dynamic::objectMap();
  for (const auto& [code, type] : byCode)
    if (runtime::Dynamic key = typeValue(type); key.isObject()) map.asObjectMap().items[key.asObject()] = code;
  return map;
}

}  // namespace vrk::core

namespace runtime {

// A type given as an argument stays alive for the call through the argument
// itself: an operation that keeps the pointer must hold the type otherwise.
template <>
struct Convert<const vrk::core::VrkType*> {
  static Dynamic to(const vrk::core::VrkType* type) { return vrk::core::typeValue(type); }
  static const vrk::core::VrkType* from(const Dynamic& v) { return v.as<vrk::core::VrkType>().get(); }
};

template <>
struct Convert<const vrk::core::ComposedType*> {
  static Dynamic to(const vrk::core::ComposedType* type) { return vrk::core::typeValue(type); }
  static const vrk::core::ComposedType* from(const Dynamic& v) { return v.as<vrk::core::ComposedType>().get(); }
};

}  // namespace runtime
