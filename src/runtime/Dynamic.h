// Dynamic: the one value type that scripts, attributes, listeners and
// reflective calls pass around.
//
// A Dynamic is null, a boolean, a 32-bit integer, a 64-bit float, a UTF-8
// string, or a shared reference to an array, a string-keyed map, an
// integer-keyed map, an object-keyed map, a function or an object. Integers
// and floats stay distinct. Copying a Dynamic copies the reference for the
// reference kinds, so two copies see the same array or map.
//
// Equality (`==`, used by list searches): numbers by value (1 equals 1.0),
// strings by content, booleans by value, null equals null only; arrays, maps,
// functions and objects by identity.
//
// Text form (`toString()`), used by traces, change reports and error boxes:
//   null -> "null"; booleans -> "true" / "false"; integers in decimal;
//   floats rounded to 15 significant digits, trailing zeros and a trailing
//   decimal point dropped ("1", "1.5", "-0.25", "0.333333333333333" for a
//   third, "0" for -0, exponent form from 1e21 on and below 1e-6: "1e+21",
//   "1.5e-7"; "NaN", "Infinity", "-Infinity"); strings as they are; arrays
//   "[1,2,a]" (elements in text form, no quotes); maps "{a => 1, b => 2}" in
//   insertion order; functions "<function>"; objects their own toString()
//   (by default the class name).
//
// Depends on: tsl::ordered_map. Does not: parse text, or know any class.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <tsl/ordered_map.h>

namespace runtime {

class Object;
class Dynamic;

using ObjectPtr = std::shared_ptr<Object>;
using Args = std::span<const Dynamic>;

struct DynArray;
struct DynStringMap;
struct DynIntMap;
struct DynObjectMap;
struct DynFunction;

using ArrayPtr = std::shared_ptr<DynArray>;
using StringMapPtr = std::shared_ptr<DynStringMap>;
using IntMapPtr = std::shared_ptr<DynIntMap>;
using ObjectMapPtr = std::shared_ptr<DynObjectMap>;
using FunctionPtr = std::shared_ptr<DynFunction>;

class Dynamic {
 public:
  enum class Type { Null, Bool, Int, Float, String, Array, StringMap, IntMap, ObjectMap, Function, Object };

  Dynamic() = default;
  Dynamic(std::nullptr_t) {}
  Dynamic(bool b) : value_(b) {}
  // Every integral type other than bool becomes a 32-bit integer (wrapping,
  // as the format's integers do), every floating type a 64-bit float.
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Dynamic(T i) : value_(static_cast<int32_t>(i)) {}
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  Dynamic(T f) : value_(static_cast<double>(f)) {}
  Dynamic(const char* s) : value_(std::string(s ? s : "")) {}
  Dynamic(std::string s) : value_(std::move(s)) {}
  Dynamic(std::string_view s) : value_(std::string(s)) {}
  Dynamic(ArrayPtr a) { setRef(std::move(a)); }
  Dynamic(StringMapPtr m) { setRef(std::move(m)); }
  Dynamic(IntMapPtr m) { setRef(std::move(m)); }
  Dynamic(ObjectMapPtr m) { setRef(std::move(m)); }
  Dynamic(FunctionPtr f) { setRef(std::move(f)); }
  // Built in place: assigning a temporary pointer into the variant makes
  // GCC's sanitizer builds warn about a moved-from count; and a record is
  // made into a value for every listener call of every collision.
  template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
  Dynamic(std::shared_ptr<T> o) : value_(holding(std::move(o))) {}

  // Builders for the reference kinds.
  static Dynamic array(std::vector<Dynamic> items = {});
  static Dynamic stringMap();
  static Dynamic intMap();
  static Dynamic objectMap();
  static Dynamic function(std::function<Dynamic(Args)> fn);

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInt() const { return type() == Type::Int; }
  bool isFloat() const { return type() == Type::Float; }
  bool isNumber() const { return isInt() || isFloat(); }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isStringMap() const { return type() == Type::StringMap; }
  bool isIntMap() const { return type() == Type::IntMap; }
  bool isObjectMap() const { return type() == Type::ObjectMap; }
  bool isFunction() const { return type() == Type::Function; }
  bool isObject() const { return type() == Type::Object; }
  static const char* typeName(Type t);

  // Conversions. Numbers convert between each other (floats to integers
  // truncate toward zero, NaN gives 0 and out-of-range values saturate);
  // null reads as 0 / false / "null". Anything else is a "Bad Cast" error.
  int32_t toInt() const;
  double toFloat() const;
  bool toBool() const;
  std::string toString() const;

  // Checked access to the reference kinds: null is a "Null Object
  // Reference" error, any other kind a "Bad Cast" error.
  DynArray& asArray() const;
  DynStringMap& asStringMap() const;
  DynIntMap& asIntMap() const;
  DynObjectMap& asObjectMap() const;
  DynFunction& asFunction() const;
  const std::string& asString() const;
  const ObjectPtr& asObject() const;
  // The object cast to T, or null when this is null; a "Bad Cast" error when
  // it is an object of another class or not an object.
  template <class T>
  std::shared_ptr<T> as() const;

  // Calls a function value; null is "Null Function Pointer".
  Dynamic call(Args args) const;
  // Whether both hold the same function (by identity).
  bool isSameFunction(const Dynamic& other) const {
    const auto* b = std::get_if<FunctionPtr>(&other.value_);
    return b && holdsFunction(b->get());
  }
  // Whether this holds that very function.
  bool holdsFunction(const DynFunction* f) const {
    const auto* a = std::get_if<FunctionPtr>(&value_);
    return a && a->get() == f;
  }
  Dynamic operator()() const { return call({}); }
  template <class... A>
  Dynamic operator()(A&&... a) const {
    const Dynamic args[] = {Dynamic(std::forward<A>(a))...};
    return call(Args(args, sizeof...(A)));
  }

  // Members by name: an object's registered fields and methods, or a string
  // map's entries (the "anonymous structure" of scripts).
  Dynamic get(std::string_view name) const;
  void set(std::string_view name, const Dynamic& value) const;
  Dynamic callMethod(std::string_view name, Args args) const;

  // Checked element access of arrays: "Index Out Of Range" past the end.
  Dynamic& at(size_t index) const;
  size_t length() const;

  // The identity of a reference kind (nullptr for the value kinds).
  const void* identity() const;
  // True for a reference kind that no other value or pointer shares (weak
  // references aside): a change to it in place can be seen nowhere else.
  bool isSoleReference() const;
  // The object or array held when it is a sole reference, else null; for
  // the loops that fill one again in place on every step.
  Object* soleObject() const { return soleOf<ObjectPtr>(); }
  DynArray* soleArray() const { return soleOf<ArrayPtr>(); }
  // The array held, or null for any other kind: the unchecked test of the
  // walks that run for every actor on every step.
  DynArray* arrayOrNull() const {
    const auto* p = std::get_if<ArrayPtr>(&value_);
    return p ? p->get() : nullptr;
  }
  // The function reference held, or null for any other kind: the walks
  // copy it for the call without the checks of functionPtr().
  const FunctionPtr* functionOrNull() const { return std::get_if<FunctionPtr>(&value_); }
  // The object reference held, or null for any other kind: a batch of
  // listener calls takes back the record it lent on every call.
  const ObjectPtr* objectOrNull() const { return std::get_if<ObjectPtr>(&value_); }

  // The shared reference held, or null when this is null; "Bad Cast" for any
  // other kind.
  ArrayPtr arrayPtr() const;
  StringMapPtr stringMapPtr() const;
  IntMapPtr intMapPtr() const;
  ObjectMapPtr objectMapPtr() const;
  FunctionPtr functionPtr() const;

  friend bool operator==(const Dynamic& a, const Dynamic& b);
  friend bool operator!=(const Dynamic& a, const Dynamic& b) { return !(a == b); }

 private:
  template <class P>
  typename P::element_type* soleOf() const {
    const auto* p = std::get_if<P>(&value_);
    return p && p->use_count() == 1 ? p->get() : nullptr;
  }
  template <class P>
  void setRef(P p) {
    if (p) value_ = std::move(p);
  }
  using Value = std::variant<std::monostate, bool, int32_t, double, std::string, ArrayPtr, StringMapPtr, IntMapPtr,
                             ObjectMapPtr, FunctionPtr, ObjectPtr>;
  template <class T>
  static Value holding(std::shared_ptr<T>&& o) {
    if (!o) return Value();
    return Value(std::in_place_type<ObjectPtr>, std::move(o));
  }
  Value value_;
};

struct DynArray {
  std::vector<Dynamic> items;
};
struct DynStringMap {
  tsl::ordered_map<std::string, Dynamic> items;
};
struct DynIntMap {
  tsl::ordered_map<int32_t, Dynamic> items;
};
// Keys are held by reference and compared by identity.
struct DynObjectMap {
  tsl::ordered_map<ObjectPtr, Dynamic> items;
};
// A callable with any number of dynamic arguments. Its identity is the
// address of this object, so a listener can be found and removed later.
struct DynFunction {
  std::function<Dynamic(Args)> call;
  // Set by a layer above that has wrapped `call` for an owner of its own
  // (a script makes a listener one of its own bodies), so that it wraps
  // the function once however often it is handed over.
  const void* wrappedFor = nullptr;
};

// The text of a value as the game compares it with "true": `toBoolean(v)` is
// true exactly when the text form of v is "true".
bool toBoolean(const Dynamic& v);

// Text form of a float (see the header comment).
std::string floatToString(double f);

// Guarded float-to-integer conversions for values from data and scripts:
// NaN gives 0, values beyond the 32-bit range saturate. Inline: positions
// are floored through them for every actor on every step.
inline int32_t truncToInt(double f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}
inline int32_t floorToInt(double f) { return truncToInt(std::floor(f)); }

// Finds a function value in a list by identity (or any value by equality);
// -1 when absent.
int indexOf(const std::vector<Dynamic>& list, const Dynamic& value);

}  // namespace runtime

#include "runtime/DynamicCast.h"
