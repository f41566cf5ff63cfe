/*
 * Converts scale modes, which are plain integers with names, and scales, which are shared objects,
 * so the tests compare scales by address. The same conversions are then reached by name through
 * the runtime classes once those are registered.
 */
#include "com/quorvel/settings/ScaleMode.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Class.h"

namespace {

using quorvel::settings::Scale;
using quorvel::settings::ScaleMode;

TEST(ScaleModeTest, NamesConvertExactlyAndEverythingElseIsNoScaling) {
  EXPECT_EQ(ScaleMode::fromString("STRETCH_TO_FIT"), 2);
  EXPECT_EQ(ScaleMode::fromString("SCALE_TO_FIT_FULLSCREEN"), 5);
  EXPECT_EQ(ScaleMode::fromString("stretch_to_fit"), 0);
  EXPECT_EQ(ScaleMode::fromString(""), 0);
  EXPECT_EQ(ScaleMode::toString(5), "SCALE_TO_FIT_FULLSCREEN");
  EXPECT_EQ(ScaleMode::toString(9), "NO_SCALING");
  EXPECT_EQ(ScaleMode::toString(-1), "NO_SCALING");
}

TEST(ScaleModeTest, ScalesAreTheFiveSharedInstancesByName) {
  EXPECT_EQ(Scale::fromString("1.5x"), &Scale::X1_5);
  // An unknown name or the wrong case gives X1, not null.
  EXPECT_EQ(Scale::fromString("5x"), &Scale::X1);
  EXPECT_EQ(Scale::fromString("2X"), &Scale::X1);
  // A factor without a name gives empty text here, with no fallback to a known scale.
  EXPECT_EQ(Scale(2.5).toString(), "");
  EXPECT_EQ(Scale::X3.toString(), "3x");
  EXPECT_EQ(Scale::X4.name, "4x");
}

TEST(ScaleModeTest, ScriptsReachTheScalesAndModesByName) {
  runtime::registerClasses<Scale, ScaleMode>();
  auto& scale = Scale::staticClass();
  // Comparing addresses proves that scripts get the shared object, not an equal copy.
  EXPECT_EQ(scale.getStatic("_1_5X").asObject().get(), &Scale::X1_5);
  EXPECT_EQ(scale.callStatic("fromString", std::vector<runtime::Dynamic>{runtime::Dynamic("2x")}).asObject().get(),
            &Scale::X2);
  EXPECT_EQ(ScaleMode::staticClass().getStatic("SCALE_TO_FIT_FILL").toInt(), 4);
}

}  // namespace
