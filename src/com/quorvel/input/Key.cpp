/*
 * Gives scripts named key codes and converts between names and codes in both directions. Names
 * become codes through a table built once at static initialisation, which scripts can reach and
 * replace. Codes become display text through fixed ranges and a switch, independent of that table.
 * The two directions are not inverses: the table spells names with underscores, as in "PAGE_UP",
 * while the display text has spaces, as in "PAGE UP".
 */
#include "com/quorvel/input/Key.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Utf8.h"

namespace quorvel::input {

using runtime::Dynamic;

// Filled during static initialisation, so a lookup from another file's static initialiser could
// run before the table exists.
Dynamic Key::keyboardNameMap = Key::buildNameMap();

HELIX_DEFINE_CLASS(Key, "com.quorvel.Key", runtime::Object) {
  // The constants in the order scripts know them: each row of names, then
  // the runs of letters, F keys, digits and keypad digits.
  const std::pair<const char*, int> fixed[] = {
      {"ANY", ANY},
      {"LEFT", LEFT},
      {"UP", UP},
      {"RIGHT", RIGHT},
      {"DOWN", DOWN},
      {"ENTER", ENTER},
      {"CONTROL", CONTROL},
      {"SPACE", SPACE},
      {"SHIFT", SHIFT},
      {"BACKSPACE", BACKSPACE},
      {"CAPS_LOCK", CAPS_LOCK},
      {"DELETE", DELETE},
      {"END", END},
      {"ESCAPE", ESCAPE},
      {"HOME", HOME},
      {"INSERT", INSERT},
      {"TAB", TAB},
      {"PAGE_DOWN", PAGE_DOWN},
      {"PAGE_UP", PAGE_UP},
      {"LEFT_SQUARE_BRACKET", LEFT_SQUARE_BRACKET},
      {"RIGHT_SQUARE_BRACKET", RIGHT_SQUARE_BRACKET},
  };
  // Each getter holds its own copy of the value, since the local table is gone when scripts call
  // it.
  for (const auto& [name, value] : fixed) c.staticProperty(name, [v = value] { return v; });
  // Relies on letter codes being consecutive: i = 2 registers "C" with the value 67.
  for (int i = 0; i < 26; ++i) c.staticProperty(std::string(1, static_cast<char>('A' + i)), [i] { return A + i; });
  // F keys count from 1, hence the - 1: "F1" is 112 and "F15" is 126.
  for (int i = 1; i <= 15; ++i) c.staticProperty("F" + std::to_string(i), [i] { return F1 + i - 1; });
  for (int i = 0; i <= 9; ++i) c.staticProperty("DIGIT_" + std::to_string(i), [i] { return DIGIT_0 + i; });
  for (int i = 0; i <= 9; ++i) c.staticProperty("NUMPAD_" + std::to_string(i), [i] { return NUMPAD_0 + i; });
  const std::pair<const char*, int> keypad[] = {
      {"NUMPAD_ADD", NUMPAD_ADD},     {"NUMPAD_DECIMAL", NUMPAD_DECIMAL},   {"NUMPAD_DIVIDE", NUMPAD_DIVIDE},
      {"NUMPAD_ENTER", NUMPAD_ENTER}, {"NUMPAD_MULTIPLY", NUMPAD_MULTIPLY}, {"NUMPAD_SUBTRACT", NUMPAD_SUBTRACT},
  };
  for (const auto& [name, value] : keypad) c.staticProperty(name, [v = value] { return v; });
  c.staticField("keyboardNameMap", &Key::keyboardNameMap)
      .staticMethod("keyFromName", &Key::keyFromName)
      .staticMethod("nameOfKey", &Key::nameOfKey);
}

Dynamic Key::buildNameMap() {
  // These names overlap the script constants without matching them all. The digit row is
  // "NUMBER_0" here but "DIGIT_0" as a constant, and the brackets are "LEFTBRACKET" and
  // "RIGHTBRACKET". Configuration names must use the spellings in this table.
  auto map = Dynamic::stringMap();
  auto& items = map.asStringMap().items;
  for (int i = 0; i <= 9; ++i) items["NUMBER_" + std::to_string(i)] = Dynamic(48 + i);
  for (int i = 0; i < 26; ++i) items[std::string(1, static_cast<char>('A' + i))] = Dynamic(65 + i);
  for (int i = 0; i <= 9; ++i) items["NUMPAD_" + std::to_string(i)] = Dynamic(96 + i);
  const std::pair<const char*, int> named[] = {
      {"NUMPAD_MULTIPLY", 106}, {"NUMPAD_ADD", 107},     {"NUMPAD_ENTER", 108},
      {"NUMPAD_SUBTRACT", 109}, {"NUMPAD_DECIMAL", 110}, {"NUMPAD_DIVIDE", 111},
  };
  for (const auto& [name, code] : named) items[name] = Dynamic(code);
  // The base is 111 because i starts at 1: F1 gives 112, just after NUMPAD_DIVIDE at 111.
  for (int i = 1; i <= 15; ++i) items["F" + std::to_string(i)] = Dynamic(111 + i);
  const std::pair<const char*, int> others[] = {
      {"BACKSPACE", 8},      {"TAB", 9},         {"ENTER", 13},        {"COMMAND", 15},
      {"SHIFT", 16},         {"CONTROL", 17},    {"ALTERNATE", 18},    {"BREAK", 19},
      {"CAPS_LOCK", 20},     {"NUMPAD", 21},     {"ESCAPE", 27},       {"SPACE", 32},
      {"PAGE_UP", 33},       {"PAGE_DOWN", 34},  {"END", 35},          {"HOME", 36},
      {"LEFT", 37},          {"UP", 38},         {"RIGHT", 39},        {"DOWN", 40},
      {"INSERT", 45},        {"DELETE", 46},     {"NUMLOCK", 144},     {"SEMICOLON", 186},
      {"EQUAL", 187},        {"COMMA", 188},     {"MINUS", 189},       {"PERIOD", 190},
      {"SLASH", 191},        {"BACKQUOTE", 192}, {"LEFTBRACKET", 219}, {"BACKSLASH", 220},
      {"RIGHTBRACKET", 221}, {"QUOTE", 222},
  };
  for (const auto& [name, code] : others) items[name] = Dynamic(code);
  return map;
}

int Key::keyFromName(const std::string& name) {
  // Scripts can assign another kind of value to the table, in which case every name counts as
  // unknown.
  if (!keyboardNameMap.isStringMap()) return 0;
  const auto& items = keyboardNameMap.asStringMap().items;
  auto at = items.find(name);
  // Uses `find` rather than indexing, so looking up an unknown name does not add an entry. A
  // result of 0 therefore means either an absent name or an entry whose stored number is 0.
  return at == items.end() ? 0 : at->second.toInt();
}

std::string Key::nameOfKey(int code) {
  // The three ranges do not overlap one another or the cases below, so their order is free.
  // Letters are their own character codes, 113 becomes "F2" (113 - 111), and 97 becomes "NUMPAD 1"
  // (97 - 96).
  if (code >= 65 && code <= 90) return std::string(1, static_cast<char>(code));
  if (code >= 112 && code <= 126) return "F" + std::to_string(code - 111);
  if (code >= 96 && code <= 105) return "NUMPAD " + std::to_string(code - 96);
  switch (code) {
    case 8: return "BACKSPACE";
    case 9: return "TAB";
    case 13: return "ENTER";
    case 16: return "SHIFT";
    case 17: return "CONTROL";
    case 20: return "CAPS LOCK";
    case 27: return "ESCAPE";
    case 32: return "SPACE";
    case 33: return "PAGE UP";
    case 34: return "PAGE DOWN";
    case 35: return "END";
    case 36: return "HOME";
    case 37: return "LEFT";
    case 38: return "UP";
    case 39: return "RIGHT";
    case 40: return "DOWN";
    case 45: return "INSERT";
    case 46: return "DELETE";
    case 106: return "NUMPAD MULTIPLY";
    case 107: return "NUMPAD ADD";
    case 108: return "NUMPAD ENTER";
    case 109: return "NUMPAD SUBTRACT";
    case 110: return "NUMPAD DECIMAL";
    case 111: return "NUMPAD DIVIDE";
    default: break;
  }
  // One character of that code, as UTF-8 (186 is a two-byte character).
  std::string out;
  // The digit row ends here too: code 48 gives "0", not a name from the table. Codes that the
  // table names but the switch omits, such as 144 for NUMLOCK, also come out as a single
  // character.
  runtime::appendUtf8(out, code);
  return out;
}

}  // namespace quorvel::input
