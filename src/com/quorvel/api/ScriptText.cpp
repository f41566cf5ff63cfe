// The script API's small conversions and tests: Base64, the pseudo-Unicode
// escape of the bitmap fonts, characters from codes, string order, random
// numbers, and loose readings of dynamic values. None keeps any state but
// the random source.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptText.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/graphics/fonts/FontFace.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/system/RandomSeed.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Utf8.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;

namespace {

constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Character to its 6-bit value; -1 outside the alphabet.
constexpr std::array<int8_t, 256> base64Values() {
  std::array<int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(BASE64_ALPHABET[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> BASE64_VALUES = base64Values();

std::mt19937_64& randomSource() {
  static std::mt19937_64 generator{kit::randomSeed(1)};
  return generator;
}

// The "~x" escape of one code point: upper-case hexadecimal, at least four digits.
void appendEscape(std::string& out, uint64_t code) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  char digits[16];
  int n = 0;
  do {
    digits[n++] = DIGITS[code & 0xF];
    code >>= 4;
  } while (code != 0);
  out += "~x";
  for (int pad = n; pad < 4; ++pad) out += '0';
  while (n > 0) out += digits[--n];
}

// Decodes one run of bytes of 128 and up into escapes. A lead byte's
// leading 1 bits say how many bytes follow it; a byte missing at the end of
// the run counts as 0, and a stray continuation byte stands alone.
void appendRun(std::string& out, const unsigned char* run, size_t length) {
  size_t at = 0;
  while (at < length) {
    const unsigned char lead = run[at++];
    if ((lead & 0xC0) != 0xC0) {
      appendEscape(out, lead & 0x3F);
      continue;
    }
    int ones = 0;
    while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
    const int leadBits = ones < 7 ? 7 - ones : 0;
    uint64_t code = lead & ((1u << leadBits) - 1);
    for (int more = 1; more < ones; ++more) {
      const unsigned char next = at < length ? run[at++] : 0;
      code = (code << 6) | (next & 0x3F);
    }
    appendEscape(out, code);
  }
}

// The text form of a value as the string functions compare it.
std::string textOf(const Dynamic& v) { return v.isString() ? v.asString() : v.toString(); }

// A decimal number with optional sign, fraction and exponent, spaces
// around allowed: nothing else reads as a number (no hexadecimal, no
// "inf" or "nan", no trailing text).
double readDecimal(const std::string& text) {
  constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
  size_t i = begin, digits = 0;
  while (i < end && isDigit(text[i])) ++i, ++digits;
  if (i < end && text[i] == '.') {
    ++i;
    while (i < end && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return NOT_A_NUMBER;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < end && (text[e] == '+' || text[e] == '-')) ++e;
    if (e == end || !isDigit(text[e])) return NOT_A_NUMBER;
    while (e < end && isDigit(text[e])) ++e;
    i = e;
  }
  if (i != end) return NOT_A_NUMBER;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  // Out of range: from_chars leaves the value alone; the number is then
  // beyond every double, or below the smallest.
  if (ec == std::errc::result_out_of_range) {
    const size_t exponent = text.find_first_of("eE", begin);
    const bool tiny = exponent != std::string::npos && exponent + 1 < end && text[exponent + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc() || ptr != text.data() + end) {
    return NOT_A_NUMBER;
  }
  return negative ? -value : value;
}

// Bytes given by name: an array of integers, each kept to its low 8 bits
// as a byte buffer stores them.
std::vector<uint8_t> bytesOf(const Dynamic& value) {
  std::vector<uint8_t> bytes;
  if (value.isNull()) return bytes;
  const auto& items = value.asArray().items;
  bytes.reserve(items.size());
  for (const auto& item : items) bytes.push_back(static_cast<uint8_t>(item.toInt() & 0xFF));
  return bytes;
}

Dynamic arrayOf(const std::vector<uint8_t>& bytes) {
  std::vector<Dynamic> items;
  items.reserve(bytes.size());
  for (uint8_t b : bytes) items.emplace_back(static_cast<int32_t>(b));
  return Dynamic::array(std::move(items));
}

}  // namespace

std::string ScriptText::toBase64(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    buffer = (buffer << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += BASE64_ALPHABET[(buffer >> bits) & 0x3F];
    }
  }
  if (bits > 0) out += BASE64_ALPHABET[(buffer << (6 - bits)) & 0x3F];
  if (out.size() % 4 == 2) out += "==";
  if (out.size() % 4 == 3) out += "=";
  return out;
}

std::vector<uint8_t> ScriptText::fromBase64(const std::string& text) {
  // Up to two "=" of padding at the very end; any other "=" is a bad
  // character, so that no data character after one is dropped unseen.
  size_t length = text.size();
  for (int pad = 0; pad < 2 && length > 0 && text[length - 1] == '='; ++pad) --length;
  std::vector<uint8_t> bytes;
  bytes.reserve(length * 3 / 4);
  uint32_t buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int value = BASE64_VALUES[c];
    if (value < 0)
      runtime::throwText("fromBase64: character code " + std::to_string(c) + " at index " + std::to_string(i) +
                         " is not Base64");
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return bytes;
}

std::string ScriptText::convertToPseudoUnicode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    if (bytes[i] < 128) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && bytes[end] >= 128) ++end;
    appendRun(out, bytes + i, end - i);
    i = end;
  }
  return out;
}

std::string ScriptText::charFromCharCode(int32_t code) {
  const bool printable = (code >= 32 && code <= 126) || code >= 160;
  // A surrogate half is no character, and would make the text invalid UTF-8.
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  std::string out;
  if (printable && !surrogate) runtime::appendUtf8(out, code);
  return out;
}

bool ScriptText::strCompareBefore(const Dynamic& a, const Dynamic& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
  // Byte order of UTF-8 is code point order, a prefix first.
  return textOf(a) < textOf(b);
}

bool ScriptText::strCompareAfter(const Dynamic& a, const Dynamic& b) { return strCompareBefore(b, a); }

bool ScriptText::strCompare(const Dynamic& a, const Dynamic& b, int32_t whichWay) {
  return whichWay < 0 ? strCompareBefore(a, b) : strCompareAfter(a, b);
}

double ScriptText::random() {
  // The top 53 bits: every value a multiple of 2^-53, never 1.
  return static_cast<double>(randomSource()() >> 11) * 0x1.0p-53;
}

double ScriptText::randomFloat() { return random(); }

double ScriptText::randomFloatBetween(double low, double high) {
  const double smaller = std::min(low, high);
  return smaller + std::abs(high - low) * randomFloat();
}

int32_t ScriptText::randomInt(int32_t low, int32_t high) {
  const int64_t smaller = std::min(low, high);
  // Up to 2^32 whole numbers: in 64 bits, so neither bound order nor the
  // widest range overflows.
  const int64_t count = static_cast<int64_t>(std::max(low, high)) - smaller + 1;
  const auto offset = static_cast<int64_t>(std::floor(static_cast<double>(count) * randomFloat()));
  return static_cast<int32_t>(smaller + std::min(offset, count - 1));
}

bool ScriptText::asBoolean(const Dynamic& value) {
  if (value.isBool()) return value.toBool();
  return !value.isNull() && runtime::toBoolean(value);
}

double ScriptText::asNumber(const Dynamic& value) {
  if (value.isNull()) return 0;
  if (value.isNumber()) return value.toFloat();
  if (value.isBool()) return value.toBool() ? 1 : 0;
  return readDecimal(textOf(value));
}

bool ScriptText::isPrimitive(const Dynamic& value) { return value.isBool() || value.isNumber(); }

bool ScriptText::hasValue(const Dynamic& value) {
  if (value.isBool() || value.isNumber()) return true;
  if (value.isString()) return !value.asString().empty();
  return !value.isNull();
}

bool ScriptText::sameAs(const Dynamic& a, const Dynamic& b) { return a == b; }

bool ScriptText::sameAsAny(const Dynamic& value, const Dynamic& a, const Dynamic& b) {
  return sameAs(value, a) || sameAs(value, b);
}

double ScriptText::getTextWidth(const std::shared_ptr<graphics::fonts::FontFace>& font, const std::string& text) {
  if (!font || !font->font) return 0;
  return font->font->getTextWidth(text, font->letterSpacing) / settings::EngineSettings::s.SCALE;
}

double ScriptText::getFontHeight(const std::shared_ptr<graphics::fonts::FontFace>& font) {
  const double height = font ? font->getHeight() : 0;
  return height / settings::EngineSettings::s.SCALE;
}

void ScriptText::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod(
       "toBase64", +[](const Dynamic& bytes) { return toBase64(bytesOf(bytes)); })
      .staticMethod(
          "fromBase64", +[](const std::string& text) { return arrayOf(fromBase64(text)); })
      .staticMethod("convertToPseudoUnicode", &ScriptText::convertToPseudoUnicode)
      .staticMethod("charFromCharCode", &ScriptText::charFromCharCode)
      .staticMethod("strCompareBefore", &ScriptText::strCompareBefore)
      .staticMethod("strCompareAfter", &ScriptText::strCompareAfter)
      .staticMethod("strCompare", &ScriptText::strCompare)
      .staticMethod("random", &ScriptText::random)
      .staticMethod("randomFloat", &ScriptText::randomFloat)
      .staticMethod("randomFloatBetween", &ScriptText::randomFloatBetween)
      .staticMethod("randomInt", &ScriptText::randomInt)
      .staticMethod("asBoolean", &ScriptText::asBoolean)
      .staticMethod("asNumber", &ScriptText::asNumber)
      .staticMethod("isPrimitive", &ScriptText::isPrimitive)
      .staticMethod("hasValue", &ScriptText::hasValue)
      .staticMethod("sameAs", &ScriptText::sameAs)
      .staticMethod("sameAsAny", &ScriptText::sameAsAny);
}

}  // namespace quorvel::api
