// Conversions between the actor models' typed containers and the dynamic
// arrays and integer maps through which their fields are read and written
// by name.
//
// Depends on: runtime. Does not: share the containers (each read gives a
// new dynamic container; each write replaces the typed one).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "runtime/Dynamic.h"

namespace quorvel::models::actor {

template <class T>
using ModelMap = tsl::ordered_map<int32_t, std::shared_ptr<T>>;

template <class T>
runtime::Dynamic toIntMap(const ModelMap<T>& map) {
  runtime::Dynamic out = runtime::Dynamic::intMap();
  for (const auto& [key, value] : map) out.asIntMap().items[key] = runtime::Dynamic(value);
  return out;
}

// Null gives an empty map; a value of another class is a "Bad Cast" error.
template <class T>
ModelMap<T> fromIntMap(const runtime::Dynamic& value) {
  ModelMap<T> out;
  if (value.isNull()) return out;
  for (const auto& [key, item] : value.asIntMap().items) out[key] = item.template as<T>();
  return out;
}

template <class T>
runtime::Dynamic toArray(const std::vector<T>& items) {
  runtime::Dynamic out = runtime::Dynamic::array();
  for (const auto& item : items) out.asArray().items.push_back(runtime::Dynamic(item));
  return out;
}

}  // namespace quorvel::models::actor
