// The main sprite's desired scale by name: an operation of the sprite, as it
// is listed, giving what the class-wide rule gives.
#include <gtest/gtest.h>

#include <memory>

#include "app/Universal.h"
#include "runtime/Class.h"

namespace desired_scale_by_name {

using app::Universal;
using runtime::Dynamic;

TEST(UniversalDesiredScaleByName, TheSpriteAnswersItAsTheStaticDoes) {
  auto sprite = std::make_shared<Universal>();
  const struct {
    double width, height, expected;
  } cases[] = {{2048, 1040, 2}, {1536, 780, 1.5}, {1535, 780, 1}, {4096, 2079, 3}, {4096, 2080, 4}};
  for (const auto& c : cases) {
    const Dynamic args[] = {Dynamic(c.width), Dynamic(c.height), Dynamic(1024), Dynamic(520)};
    EXPECT_EQ(sprite->callMethod("getDesiredScale", args).toFloat(), c.expected) << c.width << " by " << c.height;
    EXPECT_EQ(Universal::staticClass().callStatic("getDesiredScale", args).toFloat(), c.expected);
  }
}

}  // namespace desired_scale_by_name
