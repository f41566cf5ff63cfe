// checkedValue<T>: the value a script writes into a field by name, taken
// only when it is of the field's kind. A wrong kind is the text error
// "Field <field> of <class> wants <kind>, not <what was given>", so that a
// write can never put an object of the wrong class where the class reads it
// without a test (the display tree, the physics world, a table of layers).
//
// Objects are checked by class (a subclass is fine), numbers by being
// numbers, flags by being flags; null is taken only where the field may be
// empty (Nulls::allowed). Tables are checked entry by entry: see
// checkedList and checkedIntMap.
//
// Depends on: Dynamic, Class. Does not: store anything; the caller does,
// after its own checks of the moment (a locked world, a walk in progress).
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/Class.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Object.h"

namespace runtime {

enum class Nulls { refused, allowed };

// What a value is, for the message: its class for an object, else its kind.
std::string describeValue(const Dynamic& value);

// The text error of a refused write.
[[noreturn]] void throwWrongValue(const Class& owner, const char* field, const std::string& wanted,
                                  const Dynamic& given);

template <class T, class Enable = void>
struct Checked;

template <class T>
struct Checked<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static std::string wanted() { return "a " + T::staticClass().name(); }
  static std::shared_ptr<T> from(const Class& owner, const char* field, const Dynamic& v, Nulls nulls) {
    if (v.isNull()) {
      if (nulls == Nulls::refused) throwText("Field " + std::string(field) + " of " + owner.name() + " cannot be null");
      return nullptr;
    }
    std::shared_ptr<T> object;
    if (v.isObject()) object = std::dynamic_pointer_cast<T>(v.asObject());
    if (!object) throwWrongValue(owner, field, wanted(), v);
    return object;
  }
};

template <class T>
struct Checked<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string wanted() { return "an Int"; }
  static T from(const Class& owner, const char* field, const Dynamic& v, Nulls) {
    // A float is taken when it names a whole number: 2.0 is 2, 2.5 is no
    // count of anything.
    if (v.isInt() || (v.isFloat() && std::isfinite(v.toFloat()) && std::trunc(v.toFloat()) == v.toFloat()))
      return static_cast<T>(v.toInt());
    throwWrongValue(owner, field, wanted(), v);
  }
};

template <class T>
struct Checked<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string wanted() { return "a Float"; }
  static T from(const Class& owner, const char* field, const Dynamic& v, Nulls) {
    if (!v.isNumber()) throwWrongValue(owner, field, wanted(), v);
    return static_cast<T>(v.toFloat());
  }
};

template <>
struct Checked<bool> {
  static std::string wanted() { return "a Bool"; }
  static bool from(const Class& owner, const char* field, const Dynamic& v, Nulls) {
    if (!v.isBool()) throwWrongValue(owner, field, wanted(), v);
    return v.toBool();
  }
};

template <>
struct Checked<std::string> {
  static std::string wanted() { return "a String"; }
  static std::string from(const Class& owner, const char* field, const Dynamic& v, Nulls nulls) {
    if (v.isNull() && nulls == Nulls::allowed) return {};
    if (!v.isString()) throwWrongValue(owner, field, wanted(), v);
    return v.asString();
  }
};

// Any value: for the entries of a table that its owner checks itself.
template <>
struct Checked<Dynamic> {
  static std::string wanted() { return "a value"; }
  static Dynamic from(const Class&, const char*, const Dynamic& v, Nulls) { return v; }
};

template <class T>
T checkedValue(const Class& owner, const char* field, const Dynamic& v, Nulls nulls = Nulls::refused) {
  return Checked<T>::from(owner, field, v, nulls);
}

// An array whose every entry is a T (an entry is never null): each is handed
// to `add` after its check. Null is taken only with Nulls::allowed, and then
// the result is false: the caller empties the field.
template <class T, class Add>
bool checkedList(const Class& owner, const char* field, const Dynamic& v, Nulls nulls, Add add) {
  if (v.isNull() && nulls == Nulls::allowed) return false;
  if (!v.isArray()) throwWrongValue(owner, field, "an Array", v);
  for (const auto& item : v.asArray().items) add(Checked<T>::from(owner, field, item, Nulls::refused));
  return true;
}

// An integer map whose every entry is a T, as checkedList.
template <class T, class Add>
bool checkedIntMap(const Class& owner, const char* field, const Dynamic& v, Nulls nulls, Add add) {
  if (v.isNull() && nulls == Nulls::allowed) return false;
  if (!v.isIntMap()) throwWrongValue(owner, field, "an IntMap", v);
  for (const auto& [key, item] : v.asIntMap().items) add(key, Checked<T>::from(owner, field, item, Nulls::refused));
  return true;
}

}  // namespace runtime
