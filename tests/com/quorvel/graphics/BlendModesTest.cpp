/*
 * Checks the table that turns blend mode names into number codes, and that a name outside it gives
 * null.
 */
#include "com/quorvel/graphics/BlendModes.h"

#include <gtest/gtest.h>

namespace {

using quorvel::graphics::BlendModes;

// The lookup is case-sensitive: "normal" has a code, "Normal" has none.
TEST(BlendModesTest, BlendModeNamesGiveTheKitsCodesAndOthersNull) {
  struct Case {
    const char* name;
    int code;
  };
  for (const auto& c : {Case{"add", 0}, Case{"alpha", 1}, Case{"darken", 2}, Case{"difference", 3}, Case{"erase", 4},
                        Case{"hardlight", 5}, Case{"invert", 6}, Case{"lighten", 8}, Case{"multiply", 9},
                        Case{"normal", 10}, Case{"overlay", 11}, Case{"screen", 12}, Case{"subtract", 14}})
    EXPECT_EQ(BlendModes::get(c.name).toInt(), c.code) << c.name;
  EXPECT_TRUE(BlendModes::get("layer").isNull());
  EXPECT_TRUE(BlendModes::get("shader").isNull());
  EXPECT_TRUE(BlendModes::get("Normal").isNull());
  // Thirteen names were checked above, so this count rules out any further entry.
  EXPECT_EQ(BlendModes::stringBlendMap().asStringMap().items.size(), 13u);
}

}  // namespace
