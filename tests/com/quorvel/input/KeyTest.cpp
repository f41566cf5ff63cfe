/*
 * Checks the key tables from three sides: name to code, code to display name, and the constants
 * read by name through the runtime class.
 */
#include <gtest/gtest.h>

#include "com/quorvel/input/Key.h"
#include "runtime/Class.h"

namespace {

using quorvel::input::Key;

TEST(KeyTest, NamesBecomeCodesExactlyAndUnknownOnesZero) {
  // Lookup is exact and case-sensitive: "A" gives 65 but "a" gives 0, the same answer as for a
  // name that is not in the map.
  const std::vector<std::pair<const char*, int>> cases = {
      {"A", 65},
      {"a", 0},
      {"NUMBER_5", 53},
      {"F15", 126},
      {"COMMAND", 15},
      {"NUMPAD_ENTER", 108},
      {"LEFTBRACKET", 219},
      {"QUOTE", 222},
      {"CAPS_LOCK", 20},
      {"DIGIT_1", 0},
      {"", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(Key::keyFromName(name), code) << name;
  EXPECT_EQ(Key::keyboardNameMap.asStringMap().items.size(), 101u);
}

TEST(KeyTest, CodesHaveDisplayNames) {
  const std::vector<std::pair<int, std::string>> cases = {
      {65, "A"},         {97, "NUMPAD 1"}, {112, "F1"},     {126, "F15"},      {106, "NUMPAD MULTIPLY"},
      {20, "CAPS LOCK"}, {49, "1"},        {33, "PAGE UP"}, {186, "\xC2\xBA"}, {-5, ""},
  };
  // Display names are not lookup names: 97 shows as "NUMPAD 1" with a space, while its constant is
  // NUMPAD_1. The code -5 gives an empty string.
  for (const auto& [code, name] : cases) EXPECT_EQ(Key::nameOfKey(code), name) << code;
}

TEST(KeyTest, ConstantsAreReachableByName) {
  const auto& cls = Key::staticClass();
  EXPECT_EQ(cls.getStatic("A").toInt(), 65);
  EXPECT_EQ(cls.getStatic("NUMPAD_1").toInt(), 97);
  EXPECT_EQ(cls.getStatic("P").toInt(), 80);
  EXPECT_EQ(cls.getStatic("F1").toInt(), 112);
  EXPECT_EQ(cls.getStatic("ANY").toInt(), -1);
  EXPECT_EQ(cls.getStatic("RIGHT_SQUARE_BRACKET").toInt(), 221);
}

}  // namespace
