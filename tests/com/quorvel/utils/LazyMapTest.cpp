#include "com/quorvel/utils/LazyMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/Error.h"

namespace {

using quorvel::utils::LazyMap;
using runtime::Dynamic;

TEST(LazyMapTest, BuildsOnceAndAgainAfterRemove) {
  int calls = 0;
  LazyMap<int32_t, Dynamic> map(std::make_shared<LazyMap<int32_t, Dynamic>::Map>(), [&](const int32_t& k) {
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
  EXPECT_EQ(map.get(4).toInt(), 8);
  EXPECT_EQ(calls, 2);
}

TEST(LazyMapTest, NullResultIsBuiltOnEveryLookupButStored) {
  int calls = 0;
  LazyMap<int32_t, Dynamic> map(std::make_shared<LazyMap<int32_t, Dynamic>::Map>(), [&](const int32_t&) {
    ++calls;
    return Dynamic();
  });
  EXPECT_TRUE(map.get(9).isNull());
  EXPECT_TRUE(map.get(9).isNull());
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(map.exists(9));
}

TEST(LazyMapTest, StoredValueNeverTouchesInitializer) {
  LazyMap<std::string, std::shared_ptr<int>> map;
  map.set("a", std::make_shared<int>(3));
  EXPECT_EQ(*map.get("a"), 3);
  try {
    map.get("b");
    FAIL() << "a missing key with no initializer must fail";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value().toString(), runtime::NULL_FUNCTION_POINTER);
  }
}

TEST(LazyMapTest, InitializerErrorStoresNothing) {
  LazyMap<int32_t, Dynamic> map(std::make_shared<LazyMap<int32_t, Dynamic>::Map>(),
                                [](const int32_t&) -> Dynamic { throw std::runtime_error("bad"); });
  EXPECT_THROW(map.get(1), std::runtime_error);
  EXPECT_FALSE(map.exists(1));
}

TEST(LazyMapTest, KeysAndValuesKeepInsertionOrderOfTheWrappedMap) {
  auto inner = std::make_shared<LazyMap<int32_t, Dynamic>::Map>();
  LazyMap<int32_t, Dynamic> map(inner, [](const int32_t& k) { return Dynamic(k); });
  map.get(5);
  (*inner)[2] = Dynamic("direct");
  EXPECT_EQ(map.keys(), (std::vector<int32_t>{5, 2}));
  auto values = map.iterator();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1].toString(), "direct");
}

}  // namespace
