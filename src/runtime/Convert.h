// Convert<T>: between C++ values and Dynamic, for reflective members.
//
// Numbers convert as Dynamic::toInt / toFloat do, so a missing numeric
// argument (null) reads as 0; strings take a string's text (null gives the
// empty text, any other value its text form); object pointers are cast with
// a "Bad Cast" error on a mismatch; Dynamic passes through.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "runtime/Dynamic.h"

namespace runtime {

template <class T, class Enable = void>
struct Convert;

template <>
struct Convert<Dynamic> {
  static Dynamic to(const Dynamic& v) { return v; }
  static Dynamic from(const Dynamic& v) { return v; }
};

template <>
struct Convert<bool> {
  static Dynamic to(bool v) { return Dynamic(v); }
  static bool from(const Dynamic& v) { return v.toBool(); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Dynamic to(T v) { return Dynamic(v); }
  static T from(const Dynamic& v) { return static_cast<T>(v.toInt()); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Dynamic to(T v) { return Dynamic(static_cast<int32_t>(v)); }
  static T from(const Dynamic& v) { return static_cast<T>(v.toInt()); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Dynamic to(T v) { return Dynamic(v); }
  static T from(const Dynamic& v) { return static_cast<T>(v.toFloat()); }
};

template <>
struct Convert<std::string> {
  static Dynamic to(const std::string& v) { return Dynamic(v); }
  static std::string from(const Dynamic& v) {
    if (v.isNull()) return {};
    return v.isString() ? v.asString() : v.toString();
  }
};

template <class T>
struct Convert<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static Dynamic to(const std::shared_ptr<T>& v) { return Dynamic(v); }
  static std::shared_ptr<T> from(const Dynamic& v) { return v.template as<T>(); }
};

// An interface that objects implement beside Object (what a layer below
// needs of them, named in that layer) converts as the object behind it: a
// value of a class without the interface is a "Bad Cast", and null stays
// null. Its header opts it in:
//   namespace runtime { template <> struct ObjectInterface<Face> : std::true_type {}; }
template <class T>
struct ObjectInterface : std::false_type {};

template <class T>
struct Convert<std::shared_ptr<T>, std::enable_if_t<ObjectInterface<T>::value>> {
  static Dynamic to(const std::shared_ptr<T>& v) { return Dynamic(std::dynamic_pointer_cast<Object>(v)); }
  static std::shared_ptr<T> from(const Dynamic& v) { return v.template as<T>(); }
};

#define HELIX_CONVERT_REF(Ptr, accessor)                       \
  template <>                                                  \
  struct Convert<Ptr> {                                        \
    static Dynamic to(const Ptr& v) { return Dynamic(v); }     \
    static Ptr from(const Dynamic& v) { return v.accessor(); } \
  };
HELIX_CONVERT_REF(ArrayPtr, arrayPtr)
HELIX_CONVERT_REF(StringMapPtr, stringMapPtr)
HELIX_CONVERT_REF(IntMapPtr, intMapPtr)
HELIX_CONVERT_REF(ObjectMapPtr, objectMapPtr)
HELIX_CONVERT_REF(FunctionPtr, functionPtr)
#undef HELIX_CONVERT_REF

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

// The argument at index i converted to T; a missing argument converts from null.
template <class T>
Bare<T> argAt(Args args, size_t i) {
  return Convert<Bare<T>>::from(i < args.size() ? args[i] : Dynamic());
}

// The argument at index i converted to T, or `absent` when it is missing or null.
template <class T>
Bare<T> argOr(Args args, size_t i, Bare<T> absent) {
  if (i >= args.size() || args[i].isNull()) return absent;
  return Convert<Bare<T>>::from(args[i]);
}

}  // namespace runtime
