// ScriptText: the script API's operations on text, Base64, random numbers and
// value tests (ScriptText.cpp), registered by name on the Script class by
// describe(); the game's scripts reach them unqualified through the bases in
// GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace quorvel::graphics::fonts {
class FontFace;
}  // namespace quorvel::graphics::fonts

namespace quorvel::api {

struct ScriptText {
  // Base64 with "=" padding. Decoding takes the padding as optional; a
  // character outside the alphabet is a text error. By name, bytes travel
  // as arrays of integers 0 to 255.
  static std::string toBase64(std::span<const uint8_t> bytes);
  static std::vector<uint8_t> fromBase64(const std::string& text);
  // Every non-ASCII character of the UTF-8 text as "~x" and at least four
  // upper-case hexadecimal digits of its code point, as bitmap fonts read.
  static std::string convertToPseudoUnicode(const std::string& text);
  // The character of that code, "" for control codes (below 32, 127 to
  // 159) and for codes that are no character.
  static std::string charFromCharCode(int32_t code);
  // Code order, a prefix first; null before any other string.
  static bool strCompareBefore(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static bool strCompareAfter(const runtime::Dynamic& a, const runtime::Dynamic& b);
  // Before when whichWay is negative, else after.
  static bool strCompare(const runtime::Dynamic& a, const runtime::Dynamic& b, int32_t whichWay);
  // Uniform in [0, 1).
  static double random();
  static double randomFloat();
  // The bounds in either order: [smaller, larger) and [smaller, larger].
  static double randomFloatBetween(double low, double high);
  static int32_t randomInt(int32_t low, int32_t high);
  // true, or a value whose text is exactly "true".
  static bool asBoolean(const runtime::Dynamic& value);
  // Null 0, booleans 1 and 0, numbers themselves, anything else its text
  // read as a decimal number (NaN when it is none).
  static double asNumber(const runtime::Dynamic& value);
  static bool isPrimitive(const runtime::Dynamic& value);
  // Any boolean or number; a non-empty string; anything else not null.
  static bool hasValue(const runtime::Dynamic& value);
  // Numbers by value (1 equals 1.0), strings by text, the rest by identity.
  static bool sameAs(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static bool sameAsAny(const runtime::Dynamic& value, const runtime::Dynamic& a, const runtime::Dynamic& b);

  // A line of text's width in the font with the font's letter spacing, and
  // the font's height, in game units (the bitmap font's pixels over SCALE);
  // 0 without a font or its bitmap font. Only for the game's C++ scripts:
  // by name scripts measure through the font itself.
  static double getTextWidth(const std::shared_ptr<graphics::fonts::FontFace>& font, const std::string& text);
  static double getFontHeight(const std::shared_ptr<graphics::fonts::FontFace>& font);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
