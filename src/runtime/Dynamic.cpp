/*
 * Converts, prints, compares and reaches into values whose kind is known only at run time. The
 * variant value_ holds null, a plain value or a shared handle, so copies of a container value
 * share one container and a write through one shows in the others. The as... accessors raise an
 * error for null, while the ...Ptr accessors pass null on as an empty pointer. Field access, calls
 * and length build on those accessors, and a value of the wrong kind generally ends in a "Bad
 * Cast" error. Equality compares plain values by content and handles by the address that identity
 * gives.
 */
#include "runtime/Dynamic.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/Error.h"
#include "runtime/Object.h"

namespace runtime {

Dynamic Dynamic::array(std::vector<Dynamic> items) {
  auto a = std::make_shared<DynArray>();
  a->items = std::move(items);
  return Dynamic(std::move(a));
}
Dynamic Dynamic::stringMap() { return Dynamic(std::make_shared<DynStringMap>()); }
Dynamic Dynamic::intMap() { return Dynamic(std::make_shared<DynIntMap>()); }
Dynamic Dynamic::objectMap() { return Dynamic(std::make_shared<DynObjectMap>()); }
Dynamic Dynamic::function(std::function<Dynamic(Args)> fn) {
  auto f = std::make_shared<DynFunction>();
  f->call = std::move(fn);
  return Dynamic(std::move(f));
}

const char* Dynamic::typeName(Type t) {
  switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "Bool";
    case Type::Int: return "Int";
    case Type::Float: return "Float";
    case Type::String: return "String";
    case Type::Array: return "Array";
    case Type::StringMap: return "StringMap";
    case Type::IntMap: return "IntMap";
    case Type::ObjectMap: return "ObjectMap";
    case Type::Function: return "Function";
    case Type::Object: return "Object";
  }
  return "?";
}

// Text is not parsed: a String holding "12" is a bad cast here, as are containers, functions and
// objects.
int32_t Dynamic::toInt() const {
  switch (type()) {
    case Type::Null: return 0;
    case Type::Int: return std::get<int32_t>(value_);
    case Type::Float: return truncToInt(std::get<double>(value_));
    case Type::Bool: return std::get<bool>(value_) ? 1 : 0;
    default: throwBadCast();
  }
}

double Dynamic::toFloat() const {
  switch (type()) {
    case Type::Null: return 0.0;
    case Type::Int: return std::get<int32_t>(value_);
    case Type::Float: return std::get<double>(value_);
    case Type::Bool: return std::get<bool>(value_) ? 1.0 : 0.0;
    default: throwBadCast();
  }
}

bool Dynamic::toBool() const {
  switch (type()) {
    case Type::Null: return false;
    case Type::Bool: return std::get<bool>(value_);
    case Type::Int: return std::get<int32_t>(value_) != 0;
    // NaN differs from 0.0, so it converts to true.
    case Type::Float: return std::get<double>(value_) != 0.0;
    default: throwBadCast();
  }
}

// The digits a number keeps in its text form.
constexpr int SIGNIFICANT_DIGITS = 15;

// Formats by taking the rounded digits and the exponent apart, then placing the decimal point by
// hand. 0.1 + 0.2 rounds to digits "3" with exponent -1 and gives "0.3".
std::string floatToString(double f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // Zero must leave here: the trimming of trailing zeros below would erase all its digits.
  if (f == 0) return "0";  // also for -0
  // Rounded to 15 significant digits: the digits and the decimal exponent
  // of the rounded value, as "d.dddddddddddddde±x".
  char buffer[64];
  // The precision counts digits after the point, hence one less than the significant digits. The
  // sign is dropped here and put back when the text is built.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(f), std::chars_format::scientific,
                               SIGNIFICANT_DIGITS - 1);
  // to_chars writes no terminating zero, so the end comes from r.ptr.
  const std::string rounded(buffer, r.ptr);
  const size_t e = rounded.find('e');
  // Skips the point at index 1: "1.23450000000000e+03" gives "123450000000000", trimmed next to
  // "12345".
  std::string digits = rounded.substr(0, 1) + rounded.substr(2, e - 2);
  digits.erase(digits.find_last_not_of('0') + 1);  // the first digit is never 0
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a '+' is stepped over and a '-' is kept.
  std::from_chars(rounded.data() + e + (rounded[e + 1] == '+' ? 2 : 1), rounded.data() + rounded.size(), exponent);

  std::string text = f < 0 ? "-" : "";
  // 1e20 is still written out in full and 1e21 is not; 0.000001 stays plain and 0.0000001 becomes
  // "1e-7".
  if (exponent >= 21 || exponent < -6) {
    // Exponent form, as "1e+21" or "1.5e-7".
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
  } else if (exponent < 0) {
    // 0.00015 has digits "15" and exponent -4, so three zeros follow the point.
    text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    // Digits before the point. With exponent 3 that is 4: "15" is padded to "1500", while "12345"
    // is split into "1234.5".
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return text;
}

static std::string keyText(const std::string& k) { return k; }
static std::string keyText(int32_t k) { return std::to_string(k); }
static std::string keyText(const ObjectPtr& k) { return Dynamic(k).toString(); }

// Gives "{a => 1, b => 2}", or "{}" when empty, in the map's own iteration order. The keyText
// overloads let one template serve the three key types.
template <class Map>
static std::string mapText(const Map& m) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : m.items) {
    if (!first) out += ", ";
    first = false;
    out += keyText(key);
    out += " => ";
    out += value.toString();
  }
  out += "}";
  return out;
}

std::string Dynamic::toString() const {
  switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: return std::get<bool>(value_) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<int32_t>(value_));
    case Type::Float: return floatToString(std::get<double>(value_));
    case Type::String: return std::get<std::string>(value_);
    case Type::Array: {
      std::string out = "[";
      const auto& items = std::get<ArrayPtr>(value_)->items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        // Strings nested in an array are written without quotes, so the text cannot always be read
        // back: one item "a,b" looks like two.
        out += items[i].toString();
      }
      return out + "]";
    }
    case Type::StringMap: return mapText(*std::get<StringMapPtr>(value_));
    case Type::IntMap: return mapText(*std::get<IntMapPtr>(value_));
    case Type::ObjectMap: return mapText(*std::get<ObjectMapPtr>(value_));
    case Type::Function: return "<function>";
    case Type::Object: return std::get<ObjectPtr>(value_)->toString();
  }
  return "";
}

// The reference points into the variant itself, so it holds only while this Dynamic lives and
// keeps its kind.
template <class P, class V>
static P& refOf(const V& value) {
  // Tested before the kind, so that null reports a null reference rather than a bad cast.
  if (std::holds_alternative<std::monostate>(value)) throwNullReference();
  const P* p = std::get_if<P>(&value);
  if (!p) throwBadCast();
  return const_cast<P&>(*p);
}

// Returns a copy of the handle, which shares ownership. Null becomes an empty pointer, so a
// container field converted through Convert can be set to null.
template <class P, class V>
static P refPtrOf(const V& value) {
  if (std::holds_alternative<std::monostate>(value)) return nullptr;
  const P* p = std::get_if<P>(&value);
  if (!p) throwBadCast();
  return *p;
}

DynArray& Dynamic::asArray() const { return *refOf<ArrayPtr>(value_); }
DynStringMap& Dynamic::asStringMap() const { return *refOf<StringMapPtr>(value_); }
DynIntMap& Dynamic::asIntMap() const { return *refOf<IntMapPtr>(value_); }
DynObjectMap& Dynamic::asObjectMap() const { return *refOf<ObjectMapPtr>(value_); }
DynFunction& Dynamic::asFunction() const { return *refOf<FunctionPtr>(value_); }
const std::string& Dynamic::asString() const { return refOf<std::string>(value_); }
const ObjectPtr& Dynamic::asObject() const { return refOf<ObjectPtr>(value_); }

ArrayPtr Dynamic::arrayPtr() const { return refPtrOf<ArrayPtr>(value_); }
StringMapPtr Dynamic::stringMapPtr() const { return refPtrOf<StringMapPtr>(value_); }
IntMapPtr Dynamic::intMapPtr() const { return refPtrOf<IntMapPtr>(value_); }
ObjectMapPtr Dynamic::objectMapPtr() const { return refPtrOf<ObjectMapPtr>(value_); }
FunctionPtr Dynamic::functionPtr() const { return refPtrOf<FunctionPtr>(value_); }

Dynamic Dynamic::call(Args args) const {
  // Tested before asFunction, which would report a null reference instead of a null function.
  if (isNull()) throwNullFunction();
  const auto& fn = asFunction();
  // An empty std::function would throw std::bad_function_call; this turns it into the same error
  // as a null value.
  if (!fn.call) throwNullFunction();
  return fn.call(args);
}

// Reading is lenient where set is strict: a name on a number, text or array reads as null, but
// writing one is a bad cast.
Dynamic Dynamic::get(std::string_view name) const {
  if (isObject()) return asObject()->getField(name);
  if (isStringMap()) {
    const auto& items = asStringMap().items;
    // Uses find because operator[] would add the missing key on a mere read.
    auto it = items.find(std::string(name));
    return it == items.end() ? Dynamic() : it->second;
  }
  if (isNull()) throwNullReference();
  return Dynamic();
}

// Const because the write goes through the handle into the shared object or map; value_ itself
// does not change.
void Dynamic::set(std::string_view name, const Dynamic& value) const {
  if (isObject()) return asObject()->setField(name, value);
  if (isStringMap()) {
    asStringMap().items[std::string(name)] = value;
    return;
  }
  if (isNull()) throwNullReference();
  throwBadCast();
}

Dynamic Dynamic::callMethod(std::string_view name, Args args) const {
  if (isObject()) return asObject()->callMethod(name, args);
  // A string map can thus carry functions as methods. A missing key reads as null, and calling
  // that is the null function error.
  return get(name).call(args);
}

// The reference is valid until the array's items are reallocated or removed. A negative index
// converted to size_t becomes huge and fails the range test.
Dynamic& Dynamic::at(size_t index) const {
  auto& items = asArray().items;
  if (index >= items.size()) throwOutOfRange();
  return items[index];
}

size_t Dynamic::length() const {
  switch (type()) {
    // Counts bytes, so a non-ASCII character in UTF-8 text counts more than once.
    case Type::String: return asString().size();
    case Type::Array: return asArray().items.size();
    case Type::StringMap: return asStringMap().items.size();
    case Type::IntMap: return asIntMap().items.size();
    case Type::ObjectMap: return asObjectMap().items.size();
    case Type::Null: throwNullReference();
    default: throwBadCast();
  }
}

// Null, numbers, Bools and strings have no identity and give nullptr.
const void* Dynamic::identity() const {
  return std::visit(
      [](const auto& v) -> const void* {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, ArrayPtr> || std::is_same_v<V, StringMapPtr> || std::is_same_v<V, IntMapPtr> ||
                      std::is_same_v<V, ObjectMapPtr> || std::is_same_v<V, FunctionPtr> ||
                      std::is_same_v<V, ObjectPtr>) {
          return v.get();
        } else {
          return nullptr;
        }
      },
      value_);
}

bool Dynamic::isSoleReference() const {
  return std::visit(
      [](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, ArrayPtr> || std::is_same_v<V, StringMapPtr> || std::is_same_v<V, IntMapPtr> ||
                      std::is_same_v<V, ObjectMapPtr> || std::is_same_v<V, FunctionPtr> ||
                      std::is_same_v<V, ObjectPtr>) {
          return v.use_count() == 1;
        } else {
          return false;
        }
      },
      value_);
}

bool operator==(const Dynamic& a, const Dynamic& b) {
  using T = Dynamic::Type;
  // Handled before the kinds are compared, so Int 1 equals Float 1.0. NaN equals nothing, itself
  // included.
  if (a.isNumber() && b.isNumber()) {
    if (a.isInt() && b.isInt()) return a.toInt() == b.toInt();
    return a.toFloat() == b.toFloat();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case T::Null: return true;
    case T::Bool: return a.toBool() == b.toBool();
    case T::String: return a.asString() == b.asString();
    // Two separate arrays with the same items are unequal; two handles to one array are equal.
    default: return a.identity() == b.identity();
  }
}

// Goes by the text form, unlike toBool: the string "true" counts, while the number 1 does not.
bool toBoolean(const Dynamic& v) { return v.toString() == "true"; }

// Gives the first match under operator==, so searching for 1 also finds 1.0, and a container is
// found only by identity.
int indexOf(const std::vector<Dynamic>& list, const Dynamic& value) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == value) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace runtime
