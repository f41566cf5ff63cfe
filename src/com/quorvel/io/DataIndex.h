// DataIndex: one of the game data's indexes — a record's identifier or name
// key to the address or identifier it stands for — kept in a dynamic map,
// so that scripts read and write by name the very table the data reads.
//
// What a script writes is checked where it is used, not trusted: a value
// that is not an integer is a text error naming the index, and an address
// past the data fails the reader's own bounds checks. A map of the wrong
// kind (or null) written in its place is refused.
//
// Depends on: runtime. Does not: read any file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"

namespace quorvel::io {

template <class Key>
class DataIndex {
 public:
  static constexpr bool BY_ID = std::is_integral_v<Key>;
  using Map = std::conditional_t<BY_ID, runtime::DynIntMap, runtime::DynStringMap>;

  // `name` is the index's name by name, a literal.
  explicit DataIndex(const char* name) : name_(name) {}

  size_t count(const Key& key) const { return map_->items.count(key); }
  size_t size() const { return map_->items.size(); }
  bool empty() const { return map_->items.empty(); }
  void clear() { map_->items.clear(); }
  void reserve(size_t n) { map_->items.reserve(n); }
  void set(const Key& key, int32_t value) { map_->items.insert_or_assign(key, runtime::Dynamic(value)); }

  // The number stored under the key, none without an entry.
  std::optional<int32_t> find(const Key& key) const {
    auto at = map_->items.find(key);
    if (at == map_->items.end()) return std::nullopt;
    return number(at->second);
  }
  // The number stored under the key; a text error without an entry.
  int32_t at(const Key& key) const {
    auto found = find(key);
    if (!found) runtime::throwText(std::string(name_) + " has no entry " + runtime::Dynamic(key).toString());
    return *found;
  }
  // A value of the table as a number: a text error when it is none.
  int32_t number(const runtime::Dynamic& value) const {
    if (!value.isInt())
      runtime::throwText(std::string(name_) + " holds " + value.toString() + ", which is not a whole number");
    return value.toInt();
  }

  auto begin() const { return map_->items.begin(); }
  auto end() const { return map_->items.end(); }

  runtime::Dynamic dynamic() const { return runtime::Dynamic(map_); }
  // A table written by name: a map of this index's kind, held as it is.
  void assign(const runtime::Dynamic& value) {
    if (BY_ID ? !value.isIntMap() : !value.isStringMap())
      runtime::throwText(std::string(name_) + " must be a map by " + (BY_ID ? "integer" : "text") + " keys, not " +
                         (value.isNull() ? std::string("null") : value.toString()));
    if constexpr (BY_ID)
      map_ = value.intMapPtr();
    else
      map_ = value.stringMapPtr();
  }

 private:
  const char* name_;
  std::shared_ptr<Map> map_ = std::make_shared<Map>();
};

}  // namespace quorvel::io
