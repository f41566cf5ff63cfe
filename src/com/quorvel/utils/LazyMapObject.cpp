#include "com/quorvel/utils/LazyMapObject.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::utils {

using runtime::Dynamic;

HELIX_DEFINE_CLASS(LazyMapObject, "com.quorvel.utils.LazyMap", runtime::Object) {
  c.constructor<Dynamic, Dynamic>()
      .field("map", &LazyMapObject::map)
      .field("initializer", &LazyMapObject::initializer)
      .method("get", &LazyMapObject::get)
      .method("set", &LazyMapObject::set)
      .method("exists", &LazyMapObject::exists)
      .method("remove", &LazyMapObject::remove)
      .method("keys", &LazyMapObject::keys)
      .method("iterator", &LazyMapObject::iterator);
}

namespace {

// The entry of `key` in whichever kind of map `map` is; null for an absent
// key. Any other value is the runtime's error for it (null, a bad cast).
template <class Fn>
auto onMap(const Dynamic& map, Fn&& fn) {
  switch (map.type()) {
    case Dynamic::Type::IntMap: return fn(map.asIntMap().items, [](const Dynamic& key) { return key.toInt(); });
    case Dynamic::Type::ObjectMap:
      return fn(map.asObjectMap().items, [](const Dynamic& key) { return key.asObject(); });
    default:
      // A string map, or the error asStringMap gives for anything else.
      return fn(map.asStringMap().items, [](const Dynamic& key) { return runtime::Convert<std::string>::from(key); });
  }
}

}  // namespace

Dynamic LazyMapObject::stored(const Dynamic& key) const {
  return onMap(map, [&](auto& items, auto keyOf) {
    auto at = items.find(keyOf(key));
    return at == items.end() ? Dynamic() : at->second;
  });
}

Dynamic LazyMapObject::get(const Dynamic& key) {
  Dynamic value = stored(key);
  if (!value.isNull()) return value;
  if (!initializer.isFunction()) runtime::throwNullFunction();
  // The map is read again after the build: the initializer may replace it.
  value = initializer(key);
  set(key, value);
  return value;
}

void LazyMapObject::set(const Dynamic& key, const Dynamic& value) {
  onMap(map, [&](auto& items, auto keyOf) {
    items[keyOf(key)] = value;
    return 0;
  });
}

bool LazyMapObject::exists(const Dynamic& key) const {
  return onMap(map, [&](auto& items, auto keyOf) { return items.count(keyOf(key)) != 0; });
}

bool LazyMapObject::remove(const Dynamic& key) {
  return onMap(map, [&](auto& items, auto keyOf) { return items.erase(keyOf(key)) != 0; });
}

Dynamic LazyMapObject::keys() const {
  return onMap(map, [](auto& items, auto) {
    auto out = Dynamic::array();
    for (const auto& [k, v] : items) out.asArray().items.push_back(Dynamic(k));
    return out;
  });
}

Dynamic LazyMapObject::iterator() const {
  return onMap(map, [](auto& items, auto) {
    auto out = Dynamic::array();
    for (const auto& [k, v] : items) out.asArray().items.push_back(v);
    return out;
  });
}

size_t LazyMapObject::size() const {
  return onMap(map, [](auto& items, auto) { return items.size(); });
}

}  // namespace quorvel::utils
