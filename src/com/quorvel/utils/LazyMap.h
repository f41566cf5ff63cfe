// A map that builds a missing value on first access.
//
// The game-data loader keeps its resources and behaviours in lazy maps so a
// model is built only when something first asks for it. This is the typed
// view C++ code uses; the values live in a LazyMapObject (`object`), the lazy
// map scripts reach by name, so a lookup by name builds and stores exactly
// what a lookup here does, and a map or builder written by name is the one
// used here. The wrapped map stays usable directly; the lazy map only adds
// building on `get`. A key whose stored value is empty (null) is built again
// on every lookup.
//
// Values are dynamic values or objects of the runtime; keys are integers
// (an integer map) or texts (a string map).
//
// Depends on: runtime errors and conversions. Does not: guard against use
// from other threads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "com/quorvel/utils/LazyMapObject.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"

namespace quorvel::utils {

template <class K, class V>
class LazyMap {
 public:
  using Initializer = std::function<V(const K&)>;

  // Over a new empty map, with no initializer.
  LazyMap() : LazyMap(emptyMap(), nullptr) {}
  explicit LazyMap(Initializer initializer) : LazyMap(emptyMap(), std::move(initializer)) {}
  // Over `map` (a dynamic map of the key's kind).
  LazyMap(runtime::Dynamic map, Initializer initializer)
      : object(std::make_shared<LazyMapObject>(std::move(map), wrap(std::move(initializer)))) {}

  // The stored value, or the one the initializer builds and stores. An error
  // from the initializer passes through and nothing is stored.
  V get(const K& key) { return fromDynamic(object->get(toDynamic(key))); }
  void set(const K& key, V value) { object->set(toDynamic(key), runtime::Convert<V>::to(value)); }
  bool exists(const K& key) const { return object->exists(toDynamic(key)); }
  bool remove(const K& key) { return object->remove(toDynamic(key)); }
  // The stored value, building nothing: empty when the key is absent.
  V stored(const K& key) const { return fromDynamic(object->stored(toDynamic(key))); }
  size_t size() const { return object->size(); }

  std::vector<K> keys() const {
    std::vector<K> out;
    const runtime::Dynamic all = object->keys();  // held: the loop reads into it
    for (const auto& key : all.asArray().items) out.push_back(runtime::Convert<K>::from(key));
    return out;
  }
  // The stored values, in insertion order; building nothing.
  std::vector<V> iterator() const {
    std::vector<V> out;
    const runtime::Dynamic all = object->iterator();
    for (const auto& value : all.asArray().items) out.push_back(fromDynamic(value));
    return out;
  }

  // Never null: a lazy map always has its object.
  std::shared_ptr<LazyMapObject> object;

 private:
  static runtime::Dynamic emptyMap() {
    return std::is_integral_v<K> ? runtime::Dynamic::intMap() : runtime::Dynamic::stringMap();
  }
  static runtime::Dynamic toDynamic(const K& key) { return runtime::Convert<K>::to(key); }
  static V fromDynamic(const runtime::Dynamic& value) { return runtime::Convert<V>::from(value); }
  static runtime::Dynamic wrap(Initializer initializer) {
    if (!initializer) return {};
    return runtime::Dynamic::function([initializer = std::move(initializer)](runtime::Args args) {
      return runtime::Convert<V>::to(
          initializer(runtime::Convert<K>::from(args.empty() ? runtime::Dynamic() : args[0])));
    });
  }
};

}  // namespace quorvel::utils
