/*
 * Checks the runtime's value type: how each kind of value prints, converts, compares, shares its
 * storage and is called. The text, conversion and equality tests run tables of cases through one
 * loop; the others build a few values and follow them through copies, calls and errors. Each test
 * makes its own values, so the tests can run in any order.
 */
#include "runtime/Dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "runtime/Error.h"
#include "runtime/Object.h"

using runtime::Dynamic;

namespace {

struct TextCase {
  Dynamic value;
  std::string text;
};

TEST(DynamicTest, TextForms) {
  auto nested = Dynamic::stringMap();
  // The keys go in already sorted, so the expected text holds whether the map lists them by
  // insertion or by key.
  nested.set("a", 1);
  nested.set("b", Dynamic::array({1.5, "x"}));
  auto ints = Dynamic::intMap();
  // An integer key is written straight into the map's items, and it prints bare: {3 => true}.
  ints.asIntMap().items[3] = true;
  const TextCase cases[] = {
      {Dynamic(), "null"},
      {true, "true"},
      {false, "false"},
      {-42, "-42"},
      {1.0, "1"},
      {1.5, "1.5"},
      {-0.25, "-0.25"},
      {-0.0, "0"},
      {-2.0, "-2"},
      {29.5, "29.5"},
      {0.1, "0.1"},
      // 15 significant digits
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {21.213203435596423, "21.2132034355964"},
      {123456789.0, "123456789"},
      {123456789012345678.0, "123456789012346000"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {999999999999999999999.0, "1e+21"},  // rounds up into the exponent form
      {1.7976931348623157e308, "1.79769313486232e+308"},
      {0.000001, "0.000001"},
      {1.5e-7, "1.5e-7"},
      {-1.0 / 3e10, "-3.33333333333333e-11"},
      {std::nan(""), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {"text", "text"},
      {Dynamic::array({1, 2}), "[1,2]"},
      {Dynamic::array(), "[]"},
      {Dynamic::array({Dynamic(), "a", Dynamic::array({2.5})}), "[null,a,[2.5]]"},
      {nested, "{a => 1, b => [1.5,x]}"},
      {ints, "{3 => true}"},
      {Dynamic::function([](runtime::Args) { return Dynamic(); }), "<function>"},
  };
  for (const auto& c : cases) {
    // The type name is in the message because the text alone can't tell kinds apart: 1 and 1.0
    // both print as "1".
    EXPECT_EQ(c.value.toString(), c.text) << "type " << Dynamic::typeName(c.value.type());
  }
}

TEST(DynamicTest, IntegersAndFloatsStayDistinct) {
  EXPECT_TRUE(Dynamic(3).isInt());
  // A whole-number float keeps its kind; nothing narrows 3.0 to an integer on the way in.
  EXPECT_TRUE(Dynamic(3.0).isFloat());
  EXPECT_TRUE(Dynamic(int64_t{7}).isInt());
  EXPECT_TRUE(Dynamic(2.5f).isFloat());
}

// What one value must give through each of the three conversions. They work separately: 2.9 is 2
// as an integer, yet stays 2.9 as a float and counts as true.
struct ConversionCase {
  Dynamic value;
  int32_t asInt;
  double asFloat;
  bool asBool;
};

TEST(DynamicTest, NumericConversions) {
  // Integers are cut toward zero, so -2.9 gives -2, and floats beyond the 32-bit range stop at its
  // ends: 1e12 gives 2147483647. Null converts to zero and false instead of throwing.
  const ConversionCase cases[] = {
      {Dynamic(), 0, 0.0, false},
      {7, 7, 7.0, true},
      {2.9, 2, 2.9, true},
      {-2.9, -2, -2.9, true},
      {0.0, 0, 0.0, false},
      {true, 1, 1.0, true},
      {1e12, std::numeric_limits<int32_t>::max(), 1e12, true},
      {-1e12, std::numeric_limits<int32_t>::min(), -1e12, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.toInt(), c.asInt) << c.value.toString();
    EXPECT_DOUBLE_EQ(c.value.toFloat(), c.asFloat) << c.value.toString();
    EXPECT_EQ(c.value.toBool(), c.asBool) << c.value.toString();
  }
  // NaN can't be a row of the table, because EXPECT_DOUBLE_EQ fails whenever either side is NaN.
  EXPECT_EQ(Dynamic(std::nan("")).toInt(), 0);
  // The two roundings differ only below zero: -2.5 goes down to -3 with floor and toward zero to
  // -2 with trunc.
  EXPECT_EQ(runtime::floorToInt(-2.5), -3);
  EXPECT_EQ(runtime::truncToInt(-2.5), -2);
}

TEST(DynamicTest, WrongKindIsABadCastTextError) {
  try {
    // Text is not parsed as a number, even when it is all digits.
    Dynamic("3").toInt();
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_TRUE(e.isText());
    EXPECT_EQ(e.value().toString(), "Bad Cast");
  }
  EXPECT_THROW(Dynamic(3).asArray(), runtime::Error);
  try {
    // Null is told apart from a value of the wrong kind: the same asArray() call reports a null
    // reference here.
    Dynamic().asArray();
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_STREQ(e.what(), "Null Object Reference");
  }
}

TEST(DynamicTest, ToBooleanComparesTheText) {
  // Only the exact text "true" passes. The boolean true prints that way, but 1 prints as "1" and
  // is false here, although toBool() makes nonzero numbers true.
  EXPECT_TRUE(runtime::toBoolean("true"));
  EXPECT_TRUE(runtime::toBoolean(true));
  EXPECT_FALSE(runtime::toBoolean("True"));
  EXPECT_FALSE(runtime::toBoolean(1));
  EXPECT_FALSE(runtime::toBoolean(Dynamic()));
}

TEST(DynamicTest, Equality) {
  // Named so that one reference can stand on both sides of a row; arrays and functions are equal
  // by identity, not by content.
  auto array = Dynamic::array({1});
  auto fn = Dynamic::function([](runtime::Args) { return Dynamic(); });
  struct Case {
    Dynamic a, b;
    bool equal;
  };
  // Integers and floats compare as numbers, so 1 equals 1.0. Other kinds don't mix: true is not 1,
  // "1" is not 1, and null is neither 0 nor false.
  const Case cases[] = {
      {1, 1.0, true},        {1, 2, false},
      {0.5, 0.5, true},      {"ab", std::string("ab"), true},
      {"ab", "abc", false},  {Dynamic(), Dynamic(), true},
      {Dynamic(), 0, false}, {Dynamic(), false, false},
      {true, 1, false},      {true, true, true},
      {array, array, true},  {Dynamic::array({1}), Dynamic::array({1}), false},
      {fn, fn, true},        {fn, Dynamic::function([](runtime::Args) { return Dynamic(); }), false},
      {"1", 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.toString() << " vs " << c.b.toString();
  }
}

TEST(DynamicTest, ReferencesAreShared) {
  auto a = Dynamic::array({1});
  Dynamic copy = a;
  // Copying a value copies the reference, so the item pushed through the copy also makes the first
  // array two long.
  copy.asArray().items.push_back(2);
  EXPECT_EQ(a.length(), 2u);
  auto m = Dynamic::stringMap();
  Dynamic alias = m;
  alias.set("k", "v");
  EXPECT_EQ(m.get("k").toString(), "v");
  EXPECT_TRUE(m.get("missing").isNull());
}

TEST(DynamicTest, OnlyAnUnsharedReferenceIsTheSoleOne) {
  const Dynamic alone = Dynamic::array();
  EXPECT_TRUE(alone.isSoleReference());
  Dynamic shared = Dynamic::stringMap();
  // Two values now hold one map, so the answer is false from either side, whichever was made
  // first.
  const Dynamic copy = shared;
  EXPECT_FALSE(shared.isSoleReference());
  EXPECT_FALSE(copy.isSoleReference());
  // A pointer held outside any value counts as sharing too.
  const auto held = std::make_shared<runtime::Object>();
  EXPECT_FALSE(Dynamic(held).isSoleReference());
  // The pointer is a temporary handed straight to the value, which is left as the one owner.
  EXPECT_TRUE(Dynamic(std::make_shared<runtime::Object>()).isSoleReference());
  for (const Dynamic& value : {Dynamic(), Dynamic(1), Dynamic(2.5), Dynamic("text"), Dynamic(true)})
    EXPECT_FALSE(value.isSoleReference()) << value.toString();
}

// The unchecked accessors agree with the checked ones: the sole object or
// array only while nothing shares it, and the array of any array value.
TEST(DynamicTest, TheSoleObjectAndArrayAreTheSoleReferences) {
  const Dynamic array = Dynamic::array();
  // Addresses are compared, so a copy of the array with equal contents would fail.
  EXPECT_EQ(array.soleArray(), &array.asArray());
  EXPECT_EQ(array.arrayOrNull(), &array.asArray());
  const Dynamic object(std::make_shared<runtime::Object>());
  EXPECT_EQ(object.soleObject(), object.asObject().get());
  EXPECT_EQ(object.soleArray(), nullptr);
  EXPECT_EQ(object.arrayOrNull(), nullptr);
  {
    // The block bounds the life of these copies: inside it each reference has two owners, and its
    // end brings the count back to one.
    const Dynamic copies[] = {array, object};
    EXPECT_EQ(array.soleArray(), nullptr);
    EXPECT_EQ(object.soleObject(), nullptr);
    EXPECT_EQ(array.arrayOrNull(), &copies[0].asArray()) << "shared or not, the array is there";
  }
  EXPECT_EQ(array.soleArray(), &array.asArray()) << "sole again once the copies are gone";
  // A string map is a shared reference too, but neither an object nor an array, so all three
  // accessors give null for it.
  for (const Dynamic& value : {Dynamic(), Dynamic(1), Dynamic("text"), Dynamic::stringMap()}) {
    EXPECT_EQ(value.soleObject(), nullptr) << value.toString();
    EXPECT_EQ(value.soleArray(), nullptr) << value.toString();
    EXPECT_EQ(value.arrayOrNull(), nullptr) << value.toString();
  }
}

TEST(DynamicTest, FunctionsAreCallableAndFoundByIdentity) {
  int calls = 0;
  auto add = Dynamic::function([&](runtime::Args args) {
    ++calls;
    double sum = 0;
    // Each argument is converted on its own, so integers and floats can be mixed: 1 + 2.5 + 3 is
    // 6.5, and an empty list leaves 0.
    for (const auto& a : args) sum += a.toFloat();
    return Dynamic(sum);
  });
  EXPECT_EQ(add(1, 2.5, 3).toFloat(), 6.5);
  EXPECT_EQ(add().toFloat(), 0.0);
  EXPECT_EQ(calls, 2);

  auto other = Dynamic::function([](runtime::Args) { return Dynamic(); });
  std::vector<Dynamic> listeners = {other, add, other};
  EXPECT_EQ(runtime::indexOf(listeners, add), 1);
  // The result serves as an offset, so the function must be in the list; an absent one gives -1.
  // Here index 1 goes and both entries of the other function stay.
  listeners.erase(listeners.begin() + runtime::indexOf(listeners, add));
  EXPECT_EQ(runtime::indexOf(listeners, add), -1);
  EXPECT_EQ(listeners.size(), 2u);
  EXPECT_TRUE(listeners[0].isSameFunction(other));
  EXPECT_FALSE(listeners[0].isSameFunction(add));
  EXPECT_TRUE(listeners[0].holdsFunction(&other.asFunction()));
  EXPECT_FALSE(listeners[0].holdsFunction(&add.asFunction()));
  EXPECT_FALSE(Dynamic(1).isSameFunction(Dynamic(1))) << "only functions are the same function";
}

TEST(DynamicTest, CallingNullIsNullFunctionPointer) {
  try {
    // Calling null has its own error text, different from the one for using null as an array.
    Dynamic().call({});
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_STREQ(e.what(), "Null Function Pointer");
  }
}

TEST(DynamicTest, CheckedIndexAccess) {
  auto a = Dynamic::array({1, 2});
  EXPECT_EQ(a.at(1).toInt(), 2);
  try {
    // Index 2 equals the length and is the first one out of range.
    a.at(2);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_STREQ(e.what(), "Index Out Of Range");
  }
}

}  // namespace
