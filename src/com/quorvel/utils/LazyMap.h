// A map that builds a missing value on first access.
//
// The game-data loader keeps its resources and behaviours in lazy maps so a
// model is built only when something first asks for it. The wrapped map stays
// usable directly; the lazy map only adds building on `get`. A key whose
// stored value is empty (null) is built again on every lookup.
//
// Depends on: runtime errors. Does not: guard against use from other threads.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include <tsl/ordered_map.h>

namespace quorvel::utils {

namespace lazy {
// Whether a stored value counts as present: empty pointers and null dynamics
// do not.
template <class V>
bool present(const std::shared_ptr<V>& v) { return v != nullptr; }
inline bool present(const runtime::Dynamic& v) { return !v.isNull(); }
}  // namespace lazy

template <class K, class V>
class LazyMap {
 public:
  using Map = tsl::ordered_map<K, V>;
  using Initializer = std::function<V(const K&)>;

  LazyMap() : map(std::make_shared<Map>()) {}
  LazyMap(std::shared_ptr<Map> map, Initializer initializer)
      : map(std::move(map)), initializer(std::move(initializer)) {}

  // The stored value, or the one the initializer builds and stores. An error
  // from the initializer passes through and nothing is stored.
  V get(const K& key) {
    auto& m = *runtime::checked(map);
    auto it = m.find(key);
    if (it != m.end() && lazy::present(it->second)) return it->second;
    if (!initializer) runtime::throwNullFunction();
    V value = initializer(key);
    (*map)[key] = value;
    return value;
  }

  void set(const K& key, V value) { (*runtime::checked(map))[key] = std::move(value); }
  bool exists(const K& key) const { return runtime::checked(map)->count(key) != 0; }
  bool remove(const K& key) { return runtime::checked(map)->erase(key) != 0; }

  std::vector<K> keys() const {
    std::vector<K> out;
    for (const auto& [k, v] : *runtime::checked(map)) out.push_back(k);
    return out;
  }
  // The stored values, in insertion order; building nothing.
  std::vector<V> iterator() const {
    std::vector<V> out;
    for (const auto& [k, v] : *runtime::checked(map)) out.push_back(v);
    return out;
  }

  std::shared_ptr<Map> map;
  Initializer initializer;
};

}  // namespace quorvel::utils
