/*
 * Checks that the cloner makes new containers at every depth while repeating the sharing and
 * cycles of the original among the copies.
 */
#include "kit/Cloner.h"

#include <gtest/gtest.h>

namespace {

using runtime::Dynamic;

TEST(ClonerTest, CopiesListsAndMapsAllTheWayDown) {
  auto list = Dynamic::array({1, Dynamic::array({2})});
  auto map = Dynamic::stringMap();
  map.set("list", list);
  map.set("again", list);
  Dynamic copy = kit::Cloner().clone(map);
  EXPECT_NE(copy.identity(), map.identity());
  EXPECT_NE(copy.get("list").identity(), list.identity());
  EXPECT_EQ(copy.get("list").identity(), copy.get("again").identity());  // sharing is kept
  // Changing the original's inner list afterwards shows that it was copied too: otherwise the copy
  // would print [1,[2,3]].
  list.at(1).asArray().items.push_back(3);
  EXPECT_EQ(copy.get("list").toString(), "[1,[2]]");
}

TEST(ClonerTest, CyclesStayCyclic) {
  auto list = Dynamic::array({1});
  list.asArray().items.push_back(list);
  Dynamic copy = kit::Cloner().clone(list);
  EXPECT_EQ(copy.at(1).identity(), copy.identity());
  list.asArray().items.clear();  // break the cycle so both can be freed
  copy.asArray().items.clear();
}

}  // namespace
