/*
 * Covers a map that fills itself: looking up a missing key calls a builder function, stores the
 * result in a wrapped map and returns it, and later lookups use the stored value. A null result is
 * the exception, being stored but built again. The tests drive the typed C++ form first, then the
 * object that scripts reach by name, and finally both over one shared state, where a value or
 * builder set on one side takes effect on the other.
 */
#include "com/quorvel/utils/LazyMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "com/quorvel/utils/LazyMapObject.h"
#include "runtime/Class.h"
#include "runtime/Error.h"

namespace {

using quorvel::utils::LazyMap;
using runtime::Dynamic;

TEST(LazyMapTest, BuildsOnceAndAgainAfterRemove) {
  int calls = 0;
  LazyMap<int32_t, Dynamic> map(Dynamic::intMap(), [&](const int32_t& k) {
    ++calls;
    return Dynamic(k * 2);
  });
  EXPECT_EQ(map.get(4).toInt(), 8);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(map.get(4).toInt(), 8);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(map.exists(4));
  EXPECT_TRUE(map.remove(4));
  EXPECT_FALSE(map.exists(4));
  // Removing the key dropped the stored 8, so this lookup has to build it again, which the counter
  // shows.
  EXPECT_EQ(map.get(4).toInt(), 8);
  EXPECT_EQ(calls, 2);
}

TEST(LazyMapTest, NullResultIsBuiltOnEveryLookupButStored) {
  int calls = 0;
  LazyMap<int32_t, Dynamic> map(Dynamic::intMap(), [&](const int32_t&) {
    ++calls;
    return Dynamic();
  });
  EXPECT_TRUE(map.get(9).isNull());
  EXPECT_TRUE(map.get(9).isNull());
  // A lookup treats a stored null like a missing key, so code that must tell them apart has to ask
  // exists, as below.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(map.exists(9));
}

TEST(LazyMapTest, StoredValueNeverTouchesInitializer) {
  LazyMap<std::string, Dynamic> map;
  // With neither a wrapped map nor a builder given, the map still accepts values; the builder
  // matters only once a lookup finds nothing.
  map.set("a", Dynamic(3));
  EXPECT_EQ(map.get("a").toInt(), 3);
  try {
    map.get("b");
    // FAIL records the failure and returns from the test without throwing, so the catch below
    // can't swallow it.
    FAIL() << "a missing key with no initializer must fail";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value().toString(), runtime::NULL_FUNCTION_POINTER);
  }
}

TEST(LazyMapTest, InitializerErrorStoresNothing) {
  LazyMap<int32_t, Dynamic> map(Dynamic::intMap(), [](const int32_t&) -> Dynamic { throw std::runtime_error("bad"); });
  EXPECT_THROW(map.get(1), std::runtime_error);
  // The builder's exception reaches the caller unchanged and leaves no entry behind, so the key
  // still counts as missing.
  EXPECT_FALSE(map.exists(1));
}

TEST(LazyMapTest, KeysAndValuesKeepInsertionOrderOfTheWrappedMap) {
  const Dynamic inner = Dynamic::intMap();
  LazyMap<int32_t, Dynamic> map(inner, [](const int32_t& k) { return Dynamic(k); });
  map.get(5);
  // Writes past the lazy map, straight into the wrapped one. Both share the same storage, so the
  // entry shows up in keys and values, after 5 because it was added later, not sorted before it.
  inner.asIntMap().items[2] = Dynamic("direct");
  EXPECT_EQ(map.keys(), (std::vector<int32_t>{5, 2}));
  auto values = map.iterator();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1].toString(), "direct");
}

// The lazy map by name, as scripts make and use it: a map and a builder
// given to the constructor, both fields read and written by name.
TEST(LazyMapTest, ByNameBuildsOnceStoresNullsAndTakesANewBuilder) {
  // Creating the instance by name below depends on this registration.
  runtime::registerClasses<quorvel::utils::LazyMapObject>();
  int calls = 0;
  const Dynamic doubled = Dynamic::function([&](runtime::Args a) {
    ++calls;
    // 9 is the one key that yields null, so a single builder covers both the stored and the
    // rebuilt case.
    return a[0].toInt() == 9 ? Dynamic() : Dynamic(a[0].toInt() * 2);
  });
  const Dynamic inner = Dynamic::intMap();
  const Dynamic map(runtime::createInstance("com.quorvel.utils.LazyMap", std::vector<Dynamic>{inner, doubled}));
  auto call = [&](const char* name, std::vector<Dynamic> args) { return map.callMethod(name, args); };
  EXPECT_EQ(map.get("map").identity(), inner.identity()) << "the wrapped map itself, not a copy";
  EXPECT_EQ(call("get", {Dynamic(4)}), Dynamic(8));
  EXPECT_EQ(call("get", {Dynamic(4)}), Dynamic(8));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner.asIntMap().items.at(4), Dynamic(8)) << "stored in the wrapped map";
  EXPECT_EQ(call("remove", {Dynamic(4)}), Dynamic(true));
  EXPECT_EQ(call("get", {Dynamic(4)}), Dynamic(8));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(call("get", {Dynamic(9)}).isNull());
  EXPECT_TRUE(call("get", {Dynamic(9)}).isNull());
  // Two builds for key 4, before and after its removal, plus two for the null at key 9.
  EXPECT_EQ(calls, 4) << "a null is built again on every lookup";
  EXPECT_EQ(call("exists", {Dynamic(9)}), Dynamic(true)) << "but stored";
  EXPECT_EQ(call("keys", {}).length(), 2u);

  map.set("initializer", Dynamic::function([](runtime::Args) { return Dynamic("new"); }));
  // Key 5 has not been looked up before, so it goes to the new builder.
  EXPECT_EQ(call("get", {Dynamic(5)}), Dynamic("new"));
  const Dynamic names = Dynamic::stringMap();
  // Swapping the map also changes the key type, from integers to strings, while the builder stays
  // in place.
  map.set("map", names);
  EXPECT_EQ(call("get", {Dynamic("a")}), Dynamic("new"));
  EXPECT_EQ(names.asStringMap().items.count("a"), 1u) << "a string map written by name is the one filled";
  // Writing null takes the builder away, which leaves the same state as never having given one.
  map.set("initializer", Dynamic());
  try {
    call("get", {Dynamic("b")});
    FAIL() << "a missing key with no initializer must fail";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value().toString(), runtime::NULL_FUNCTION_POINTER);
  }
}

// C++ code and scripts share one lazy map: what either builds or replaces,
// the other sees.
TEST(LazyMapTest, TypedMapAndItsObjectByNameAreOneMap) {
  LazyMap<std::string, Dynamic> typed([](const std::string& k) { return Dynamic(k + "!"); });
  const Dynamic byName(typed.object);
  EXPECT_EQ(byName.callMethod("get", std::vector<Dynamic>{Dynamic("hi")}), Dynamic("hi!"));
  // No typed lookup has run yet, so this value can only have come from the call by name.
  EXPECT_EQ(typed.stored("hi"), Dynamic("hi!")) << "built by name, stored for C++";
  byName.set("initializer", Dynamic::function([](runtime::Args) { return Dynamic(7); }));
  // The first builder would have given "x!", so 7 proves that it was replaced for the typed side
  // as well.
  EXPECT_EQ(typed.get("x"), Dynamic(7)) << "the builder written by name builds for C++";
  EXPECT_EQ(typed.keys(), (std::vector<std::string>{"hi", "x"}));
}

}  // namespace
