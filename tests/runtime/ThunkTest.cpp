#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/Class.h"

namespace {

using Call = runtime::Thunk<int(int)>;

// A callable too large for the inline payload and not trivially copyable:
// it is boxed, so copies, moves and destruction go through the box.
struct Owning {
  std::shared_ptr<int> base;
  std::string name;
  int operator()(int n) const { return *base + n + static_cast<int>(name.size()); }
};

TEST(ThunkTest, InlineCallablesKeepTheirCaptures) {
  struct Pair {
    int a, b;
  };
  const Pair pair{3, 4};
  Call call = [pair](int n) { return pair.a * n + pair.b; };
  Call copy = call;
  call = [](int n) { return -n; };
  EXPECT_EQ(copy(10), 34);
  EXPECT_EQ(call(10), -10);
  EXPECT_FALSE(Call());
  EXPECT_FALSE(Call(nullptr));
  EXPECT_TRUE(copy);
}

TEST(ThunkTest, BoxedCallablesAreCopiedMovedAndFreed) {
  auto base = std::make_shared<int>(100);
  {
    Call original = Owning{base, "ab"};
    EXPECT_EQ(base.use_count(), 2);
    Call copy = original;
    EXPECT_EQ(base.use_count(), 3);
    Call moved = std::move(copy);
    EXPECT_EQ(base.use_count(), 3);
    EXPECT_FALSE(copy);                  // NOLINT(bugprone-use-after-move): a moved-from thunk is empty
    original = [](int n) { return n; };  // the replaced box is freed
    EXPECT_EQ(base.use_count(), 2);
    EXPECT_EQ(moved(1), 103);
    moved = moved;  // self-assignment keeps the box
    EXPECT_EQ(moved(2), 104);
    EXPECT_EQ(original(5), 5);
  }
  EXPECT_EQ(base.use_count(), 1);
}

}  // namespace
