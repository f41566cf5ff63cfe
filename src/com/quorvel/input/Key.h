// Key: the engine's names for keyboard key codes — constants for scripts,
// the table that turns the configuration's key names into codes, and the
// display name of a code. Codes are the classic desktop codes the kit's
// keyboard events carry (kit/input/KeyCodes.h).
//
// Depends on: runtime. Does not: keep key state (Input does).
#pragma once

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::input {

struct Key : runtime::Object {
  HELIX_CLASS(Key)
 public:
  static constexpr int ANY = -1;
  static constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
  static constexpr int ENTER = 13, CONTROL = 17, SPACE = 32, SHIFT = 16, BACKSPACE = 8, CAPS_LOCK = 20, DELETE = 46,
                       END = 35, ESCAPE = 27, HOME = 36, INSERT = 45, TAB = 9, PAGE_DOWN = 34, PAGE_UP = 33;
  static constexpr int LEFT_SQUARE_BRACKET = 219, RIGHT_SQUARE_BRACKET = 221;
  static constexpr int A = 65, Z = 90;  // every letter between: its upper-case character code
  static constexpr int F1 = 112, F15 = 126;
  static constexpr int DIGIT_0 = 48, DIGIT_9 = 57;
  static constexpr int NUMPAD_0 = 96, NUMPAD_9 = 105;
  static constexpr int NUMPAD_ADD = 107, NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111, NUMPAD_ENTER = 108,
                       NUMPAD_MULTIPLY = 106, NUMPAD_SUBTRACT = 109;

  // Key name (upper case, exact) -> code; 101 names, replaceable by name.
  static runtime::Dynamic keyboardNameMap;
  static runtime::Dynamic buildNameMap();

  // The code of a configuration key name; 0 when the table lacks it.
  static int keyFromName(const std::string& name);
  // "A", "F1", "NUMPAD 1", "PAGE UP" ...; else the one-character text of the code.
  static std::string nameOfKey(int code);
};

}  // namespace quorvel::input
