// The script API's text and value utilities, called directly and by name:
// Base64 both ways (padding, bad characters), the pseudo-Unicode escape of
// multi-byte and broken UTF-8, characters from codes, string order, the
// random numbers' ranges, the loose readings of dynamic values, and text
// measured in game units.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/fonts/DefaultFontGenerator.h"
#include "com/quorvel/graphics/fonts/FontFace.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::behavior::Script;
using quorvel::api::ScriptText;
using runtime::Dynamic;
using Bytes = std::vector<uint8_t>;

// Calls through Script's method table, where arguments and results are dynamic values. No fixture
// is needed, as the operations tested here run without an engine.
Dynamic byName(const char* name, std::vector<Dynamic> args = {}) {
  return Script::staticClass().callStatic(name, args);
}

// Converts character by character to unsigned bytes, so characters above 127 become 128 to 255 and
// not negative numbers.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ScriptText, Base64PadsTheLastGroupAndDecodesWithOrWithoutThePadding) {
  struct Case {
    std::string plain, encoded;
  };
  // Three bytes make four characters. A last group of one byte gives two characters and "==", a
  // group of two gives three characters and "=": "abcd" is "YWJj" for "abc" and then "ZA==" for
  // "d".
  const Case cases[] = {
      {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="}, {"Man is", "TWFuIGlz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptText::toBase64(bytesOf(c.plain)), c.encoded) << c.plain;
    EXPECT_EQ(ScriptText::fromBase64(c.encoded), bytesOf(c.plain)) << c.encoded;
    // The trailing "=" characters are optional on input.
    std::string bare = c.encoded;
    while (!bare.empty() && bare.back() == '=') bare.pop_back();
    EXPECT_EQ(ScriptText::fromBase64(bare), bytesOf(c.plain)) << bare;
  }
}

TEST(ScriptText, Base64CarriesEveryByteValue) {
  Bytes all;
  for (int b = 0; b < 256; ++b) all.push_back(uint8_t(b));
  // Each of the three positions in a group sees every value.
  for (size_t cut = 0; cut < 3; ++cut) {
    // Dropping 0, 1 or 2 bytes at the front shifts each remaining value to another place in its
    // group. The lengths 256, 255 and 254 also leave 1, 0 and 2 bytes over, so each form of
    // padding occurs.
    const Bytes part(all.begin() + long(cut), all.end());
    const std::string text = ScriptText::toBase64(part);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(ScriptText::fromBase64(text), part) << cut;
  }
  // The bits 111110 111111 1111 give 62, 63 and, filled up with two zero bits, 60: "+", "/" and
  // "8". These are the two characters of the alphabet that are neither letters nor digits.
  EXPECT_EQ(ScriptText::toBase64(Bytes{0xFB, 0xFF}), "+/8=");
}

TEST(ScriptText, ABadBase64CharacterIsATextErrorThatAListenerGuardTraces) {
  // An "=" before the last data character (which must not be dropped
  // unseen), more than two "=", a character outside the alphabet, a byte
  // above 127 (read as unsigned), a space, an "=" in front.
  for (const std::string bad : {"YW=j", "YWI=j", "Y===", "YW*j", "YW\xC3\xA9", "Y W", "=YWJ"}) {
    try {
      ScriptText::fromBase64(bad);
      // Reached only when the decoder accepted the text, since a throw jumps past it to the
      // handler.
      ADD_FAILURE() << bad << " decoded";
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText()) << bad;
    }
  }
  testing_support::TraceCapture traces;
  // The guard catches the error, writes a single trace line and returns false, so a bad string in
  // a listener does not stop its caller. The line has to name the operation.
  EXPECT_FALSE(runtime::guarded([] { byName("fromBase64", {"YW!j"}); }));
  ASSERT_EQ(traces.lines().size(), 1u);
  EXPECT_NE(traces.lines()[0].find("fromBase64"), std::string::npos) << traces.lines()[0];
  // Nothing but padding is no data, not an error.
  EXPECT_TRUE(ScriptText::fromBase64("==").empty());
  EXPECT_TRUE(ScriptText::fromBase64("=").empty());
}

TEST(ScriptText, Base64ByNameTakesAndGivesArraysOfByteValues) {
  EXPECT_EQ(byName("toBase64", {Dynamic::array({97, 98, 99})}).asString(), "YWJj");
  // A value beyond a byte keeps its low 8 bits, as a byte buffer stores it.
  EXPECT_EQ(byName("toBase64", {Dynamic::array({97 + 256, 98, 99})}).asString(), "YWJj");
  // A missing array is read as no bytes and gives empty text instead of an error.
  EXPECT_EQ(byName("toBase64", {}).asString(), "");
  const Dynamic decoded = byName("fromBase64", {"YWI"});
  ASSERT_TRUE(decoded.isArray());
  EXPECT_EQ(decoded.asArray().items, (std::vector<Dynamic>{97, 98}));
  // The byte 0xFF comes back as 255, not -1: array items hold unsigned byte values.
  EXPECT_EQ(byName("fromBase64", {"/w=="}).asArray().items, std::vector<Dynamic>{255});
}

TEST(ScriptText, PseudoUnicodeEscapesEachNonAsciiCharacter) {
  struct Case {
    std::string text, expected;
  };
  // The escape is "~x" and the code point in upper-case hex with at least four digits. C3 A9 gives
  // 3 * 64 + 0x29 = 0xE9, so "~x00E9". Some literals are split in two because a C++ hex escape
  // takes in as many hex digits as follow: "\x80b" would be read as one number.
  const Case cases[] = {
      {"plain ASCII ~ text", "plain ASCII ~ text"},
      {"caf\xC3\xA9", "caf~x00E9"},  // two bytes
      {"\xE2\x82\xAC"
       "5",
       "~x20AC5"},                               // three bytes, then ASCII
      {"\xF0\x9F\x98\x80", "~x1F600"},           // four bytes: five digits
      {"\xC3\xA9\xE2\x82\xAC", "~x00E9~x20AC"},  // two characters in one run
      {"a\x80"
       "b",
       "a~x0000b"},                      // a stray continuation byte
      {"\xBF", "~x003F"},                // its low 6 bits
      {"\xC3\xA9\xA9", "~x00E9~x0029"},  // a character, then a stray byte
      {"\xE2\x82", "~x2080"},            // the missing last byte counts as 0
      {"\xE2"
       "x",
       "~x2000x"},             // the run ends at ASCII: both missing
      {"\xC0\x80", "~x0000"},  // code point 0
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptText::convertToPseudoUnicode(c.text), c.expected) << c.expected;
    EXPECT_EQ(byName("convertToPseudoUnicode", {c.text}).asString(), c.expected) << c.expected;
  }
}

TEST(ScriptText, PseudoUnicodeSurvivesLeadBytesWithoutRoomForTheirBits) {
  // 0xFE and 0xFF claim more bytes than any real character; whatever they
  // give, the text after the run comes back and nothing is read past it.
  for (const std::string text : {"\xFE", "\xFF\xFF",
                                 "\xFE\x80\x80\x80\x80\x80\x80"
                                 "z",
                                 "\xF8\x88\x80\x80\x80"}) {
    const std::string out = ScriptText::convertToPseudoUnicode(text);
    // No exact escape is expected for these bytes, only the form of the result: it starts with an
    // escape, has no characters but those of escapes and the final "z", and ends in "z" just when
    // the input does.
    EXPECT_EQ(out.rfind("~x", 0), 0u) << out;
    EXPECT_EQ(out.find_first_not_of("~x0123456789ABCDEFz"), std::string::npos) << out;
    EXPECT_EQ(text.back() == 'z', out.back() == 'z') << out;
  }
}

TEST(ScriptText, CharFromCharCodeGivesPrintableCharactersOnly) {
  struct Case {
    int32_t code;
    std::string expected;
  };
  // The cases sit on the edges: 32 and 126 bound printable ASCII, 127 to 159 are control
  // characters, and 160 is printable again. Surrogates such as 0xD800 and codes past 0x10FFFF are
  // not characters and give empty text.
  const Case cases[] = {
      {65, "A"},
      {32, " "},
      {126, "~"},
      {31, ""},
      {0, ""},
      {127, ""},
      {159, ""},
      {160, "\xC2\xA0"},
      {-5, ""},
      {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0xD800, ""},
      {0x110000, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptText::charFromCharCode(c.code), c.expected) << c.code;
    EXPECT_EQ(byName("charFromCharCode", {c.code}).asString(), c.expected) << c.code;
  }
}

TEST(ScriptText, StringsSortByCodeWithPrefixesAndNullFirst) {
  struct Case {
    Dynamic a, b;
    bool before;
  };
  // Null comes before even the empty string, and equal values are not before each other. An order
  // that said otherwise could not be used for sorting.
  const Case cases[] = {
      {"abc", "abd", true},
      {"ab", "abc", true},
      {"abc", "abc", false},
      {"B", "a", true},
      {"", "a", true},
      {Dynamic(), "", true},
      {Dynamic(), Dynamic(), false},
      // Code order, not byte sign: é (0xE9) sorts after z.
      {"z", "\xC3\xA9", true},
  };
  for (const auto& c : cases) {
    const std::string label = c.a.toString() + " / " + c.b.toString();
    EXPECT_EQ(ScriptText::strCompareBefore(c.a, c.b), c.before) << label;
    // The operands are swapped, so "b after a" must agree with "a before b". In strCompare, -1
    // asks for before and 0 for after.
    EXPECT_EQ(ScriptText::strCompareAfter(c.b, c.a), c.before) << label;
    EXPECT_EQ(ScriptText::strCompare(c.a, c.b, -1), c.before) << label;
    EXPECT_EQ(ScriptText::strCompare(c.b, c.a, 0), c.before) << label;
  }
  EXPECT_TRUE(byName("strCompare", {"b", "a", 0}).toBool());
  EXPECT_TRUE(byName("strCompare", {"b", "a"}).toBool()) << "a missing whichWay reads as 0: after";
  EXPECT_FALSE(byName("strCompareBefore", {"b", "a"}).toBool());
}

TEST(ScriptText, RandomNumbersStayInTheirRangesWhateverTheBoundOrder) {
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const double r = ScriptText::random(), f = ScriptText::randomFloat();
    ASSERT_TRUE(r >= 0 && r < 1) << r;
    ASSERT_TRUE(f >= 0 && f < 1) << f;
    const double between = ScriptText::randomFloatBetween(2, 1);
    ASSERT_TRUE(between >= 1 && between < 2) << between;
    // The bounds come in the wrong order on purpose. Both ends belong to the range for whole
    // numbers, while the fractional ranges leave out their upper end.
    const int32_t n = ScriptText::randomInt(7, 3);
    ASSERT_TRUE(n >= 3 && n <= 7) << n;
    seen.insert(n);
    ASSERT_EQ(ScriptText::randomInt(5, 5), 5);
    ASSERT_EQ(ScriptText::randomInt(-2, -2), -2);
    // The full range holds 2^32 values, one more than even an unsigned 32-bit count can express,
    // so the width has to be worked out in a wider type.
    const int32_t wide =
        ScriptText::randomInt(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min());
    (void)wide;  // any 32-bit value is in range; the call must not overflow
    const int32_t top =
        ScriptText::randomInt(std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max());
    ASSERT_GE(top, std::numeric_limits<int32_t>::max() - 1);
  }
  // All five values turn up, both ends included. With 2000 draws the chance of one staying away is
  // far too small to matter.
  EXPECT_EQ(seen, (std::set<int32_t>{3, 4, 5, 6, 7}));
  const int32_t byNameInt = byName("randomInt", {3, 7}).toInt();
  EXPECT_TRUE(byNameInt >= 3 && byNameInt <= 7);
  const double byNameFloat = byName("randomFloatBetween", {1.0, 2.0}).toFloat();
  EXPECT_TRUE(byNameFloat >= 1 && byNameFloat < 2);
}

TEST(ScriptText, LooseReadingsOfDynamicValues) {
  auto object = std::make_shared<runtime::Object>();
  // asBoolean
  EXPECT_TRUE(ScriptText::asBoolean(true));
  EXPECT_TRUE(ScriptText::asBoolean("true"));
  EXPECT_FALSE(ScriptText::asBoolean("TRUE"));
  EXPECT_FALSE(ScriptText::asBoolean(Dynamic()));
  EXPECT_FALSE(ScriptText::asBoolean(false));
  // Only the boolean true and the exact text "true" count; numbers are not converted, so 1 is
  // false.
  EXPECT_FALSE(ScriptText::asBoolean(1));
  // isPrimitive
  EXPECT_TRUE(ScriptText::isPrimitive(false));
  EXPECT_TRUE(ScriptText::isPrimitive(0));
  EXPECT_TRUE(ScriptText::isPrimitive(0.5));
  EXPECT_FALSE(ScriptText::isPrimitive("1"));
  EXPECT_FALSE(ScriptText::isPrimitive(""));
  EXPECT_FALSE(ScriptText::isPrimitive(Dynamic()));
  // hasValue
  EXPECT_TRUE(ScriptText::hasValue(0));
  EXPECT_TRUE(ScriptText::hasValue(false));
  EXPECT_TRUE(ScriptText::hasValue(std::nan("")));
  EXPECT_TRUE(ScriptText::hasValue(" "));
  EXPECT_FALSE(ScriptText::hasValue(""));
  EXPECT_FALSE(ScriptText::hasValue(Dynamic()));
  // Only null and the empty string count as no value. An empty array has one, as do 0, false and
  // NaN above.
  EXPECT_TRUE(ScriptText::hasValue(Dynamic::array()));
  EXPECT_TRUE(ScriptText::hasValue(object));
}

TEST(ScriptText, AsNumberReadsNumbersBooleansAndDecimalText) {
  struct Case {
    Dynamic value;
    double expected;
  };
  // Null reads as 0, spaces around a number are ignored, and a number too large for a double
  // becomes infinity instead of an error.
  const Case cases[] = {
      {Dynamic(), 0}, {3, 3},        {2.5, 2.5},   {true, 1}, {false, 0},           {"12.5", 12.5},      {"-3", -3},
      {" 42 ", 42},   {"1e3", 1000}, {"+.5", 0.5}, {"5.", 5}, {"-0.25E-1", -0.025}, {"1e400", HUGE_VAL},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ScriptText::asNumber(c.value), c.expected) << c.value.toString();
  // The whole text has to be a decimal number: "12abc" is not cut down to 12, and hex, "inf" and
  // "nan" are refused although C's strtod would take them. Empty text is NaN, unlike null, which
  // is 0.
  for (const Dynamic& notANumber : {Dynamic("x"), Dynamic(""), Dynamic("12abc"), Dynamic("0x1A"), Dynamic("inf"),
                                    Dynamic("nan"), Dynamic("1e"), Dynamic("."), Dynamic("- 1"), Dynamic::array({1})})
    EXPECT_TRUE(std::isnan(ScriptText::asNumber(notANumber))) << notANumber.toString();
  EXPECT_DOUBLE_EQ(byName("asNumber", {"12.5"}).toFloat(), 12.5);
  EXPECT_DOUBLE_EQ(byName("asNumber", {}).toFloat(), 0);
}

TEST(ScriptText, SameAsComparesNumbersByValueAndObjectsByIdentity) {
  auto object = std::make_shared<runtime::Object>();
  auto other = std::make_shared<runtime::Object>();
  const Dynamic list = Dynamic::array({1});
  EXPECT_TRUE(ScriptText::sameAs(1, 1.0));
  EXPECT_TRUE(ScriptText::sameAs(Dynamic(), Dynamic()));
  EXPECT_FALSE(ScriptText::sameAs(Dynamic(), 0));
  EXPECT_FALSE(ScriptText::sameAs(Dynamic(), ""));
  EXPECT_FALSE(ScriptText::sameAs(1, "1"));
  EXPECT_FALSE(ScriptText::sameAs(1, true));
  // The second string is put together at run time, so the match must come from the characters and
  // not from a shared literal.
  EXPECT_TRUE(ScriptText::sameAs("ab", std::string("a") + "b"));
  EXPECT_TRUE(ScriptText::sameAs(object, object));
  EXPECT_FALSE(ScriptText::sameAs(object, other));
  EXPECT_TRUE(ScriptText::sameAs(list, list));
  // Arrays compare by identity as objects do: equal items in two arrays do not make them the same.
  EXPECT_FALSE(ScriptText::sameAs(list, Dynamic::array({1})));
  EXPECT_TRUE(ScriptText::sameAsAny(3, 1, 3));
  EXPECT_TRUE(ScriptText::sameAsAny(3, 3.0, 1));
  EXPECT_FALSE(ScriptText::sameAsAny(3, 1, 2));
  EXPECT_TRUE(byName("sameAs", {1, 1.0}).toBool());
  EXPECT_TRUE(byName("sameAsAny", {Dynamic(), 1}).toBool()) << "a missing b is null, and null equals null";
}

// A font face of the built-in pixel font, whose "!A" is 2 + 5 wide and
// which is 7 high.
class PixelFace : public quorvel::graphics::fonts::FontFace {
 public:
  // The font has to be generated and stored before it can be fetched under "default".
  PixelFace() {
    quorvel::graphics::fonts::DefaultFontGenerator::generateAndStoreDefaultFont();
    font = quorvel::graphics::fonts::BitmapFont::fetch("default");
  }
  // Left empty because the constructor has already supplied the font.
  void loadGraphics() override {}
  int32_t faceID() const override { return 0; }
};

TEST(ScriptText, TextIsMeasuredInGameUnitsWithTheFontsLetterSpacing) {
  auto face = std::make_shared<PixelFace>();
  ASSERT_TRUE(face->font);
  face->letterSpacing = 3;  // once, between the two characters
  struct Case {
    double scale, width, height;
  };
  // The width is 2 + 3 + 5 = 10 pixels with the spacing between the characters and none after the
  // last. Dividing by the scale gives game units: at scale 2, 10 / 2 = 5 wide and 7 / 2 = 3.5
  // high.
  for (const Case& c : {Case{1, 10, 7}, Case{2, 5, 3.5}, Case{1.5, 10 / 1.5, 7 / 1.5}}) {
    quorvel::settings::EngineSettings::s.SCALE = c.scale;
    EXPECT_DOUBLE_EQ(ScriptText::getTextWidth(face, "!A"), c.width) << c.scale;
    EXPECT_DOUBLE_EQ(ScriptText::getFontHeight(face), c.height) << c.scale;
  }
  quorvel::settings::EngineSettings::s.SCALE = 1;
  auto bare = std::make_shared<PixelFace>();
  bare->font = nullptr;
  // Two ways to have no font: no face at all, and a face whose font was not loaded. Both measure
  // 0.
  const std::shared_ptr<quorvel::graphics::fonts::FontFace> nones[] = {nullptr, bare};
  for (const auto& none : nones) {
    EXPECT_EQ(ScriptText::getTextWidth(none, "!A"), 0);
    EXPECT_EQ(ScriptText::getFontHeight(none), 0);
  }
}

}  // namespace
