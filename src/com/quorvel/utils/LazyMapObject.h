// LazyMapObject: the lazy map as scripts see it ("com.quorvel.utils.LazyMap"):
// a map value (integer-, string- or object-keyed) and a function value that
// builds the value of a key the map does not hold yet. Both are plain fields,
// readable and writable by name; the wrapped map stays usable directly.
//
// The typed LazyMap of C++ code keeps its values in one of these, so what a
// script reads, builds or replaces by name is what the engine's lookups use.
//
// Depends on: runtime. Does not: guard against use from other threads.
#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::utils {

class LazyMapObject : public runtime::Object {
  HELIX_CLASS(LazyMapObject)
 public:
  explicit LazyMapObject(runtime::Dynamic map = {}, runtime::Dynamic initializer = {})
      : map(std::move(map)), initializer(std::move(initializer)) {}

  // The stored value, or the one `initializer` builds for the key, which is
  // stored even when it is null (so a null is built again on every lookup).
  // No initializer is "Null Function Pointer"; an error it throws passes
  // through and nothing is stored.
  runtime::Dynamic get(const runtime::Dynamic& key);
  void set(const runtime::Dynamic& key, const runtime::Dynamic& value);
  bool exists(const runtime::Dynamic& key) const;
  bool remove(const runtime::Dynamic& key);
  // New arrays of the keys and of the stored values, in the map's order.
  runtime::Dynamic keys() const;
  runtime::Dynamic iterator() const;
  // The stored value, building nothing: null when the key is absent.
  runtime::Dynamic stored(const runtime::Dynamic& key) const;
  size_t size() const;

  runtime::Dynamic map;
  runtime::Dynamic initializer;
};

}  // namespace quorvel::utils
