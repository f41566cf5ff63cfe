/*
 * Translates between SDL's key codes and the classic ones, by arithmetic where both sides run in
 * sequence and by table for the rest. `keyCodeFromSdl` and `sdlFromKeyCode` share the same tables,
 * so one row in FIXED serves both directions. The key's location builds on the classic code,
 * whereas the character is worked out from the SDL key itself. Nothing here keeps state.
 */
#include "kit/input/KeyCodes.h"

#include <SDL2/SDL.h>

#include <array>
#include <utility>

namespace kit::input {

namespace {

// Keys outside the runs of letters, digits, keypad digits and F keys.
constexpr std::array<std::pair<int32_t, int32_t>, 43> FIXED = {{
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},           {SDLK_RETURN, 13},        {SDLK_LGUI, 15},
    {SDLK_RGUI, 15},         {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},        {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},        {SDLK_LALT, 18},         {SDLK_RALT, 18},          {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},       {SDLK_SPACE, 32},         {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},          {SDLK_HOME, 36},          {SDLK_LEFT, 37},
    {SDLK_UP, 38},           {SDLK_RIGHT, 39},        {SDLK_DOWN, 40},          {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},       {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},      {SDLK_KP_ENTER, 108},
    {SDLK_KP_MINUS, 109},    {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},  {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221},
}};
// FIXED has no row for the quote key, so both directions test for it on their own.
constexpr int32_t QUOTE = 222;

constexpr std::array<int32_t, 10> KEYPAD_DIGITS = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                                   SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

// Shifted characters of a US keyboard for the digit and punctuation keys.
char shiftedCharacter(int32_t key) {
  // The two strings pair up by position and must stay equally long: ';' is at index 15 of the
  // first, and index 15 of the second is ':'. A key found in neither pair, such as space, comes
  // back unchanged.
  static const char* plain = "1234567890-=[]\\;',./`";
  static const char* shifted = "!@#$%^&*()_+{}|:\"<>?~";
  for (int i = 0; plain[i]; ++i)
    if (plain[i] == key) return shifted[i];
  return static_cast<char>(key);
}

}  // namespace

int32_t keyCodeFromSdl(int32_t sdlKey) {
  // SDL's letter codes are the lower-case characters, so SDLK_c gives 99 - 97 + 65 = 67.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return sdlKey - SDLK_a + 65;
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return sdlKey - SDLK_0 + 48;
  // SDL numbers keypad 0 after keypad 9, so an offset from SDLK_KP_0 would be wrong; the index in
  // the table is the digit.
  for (int i = 0; i < 10; ++i)
    if (KEYPAD_DIGITS[i] == sdlKey) return 96 + i;
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return 112 + (sdlKey - SDLK_F1);
  // SDL's codes for F13 and up do not follow on from F12, so they need a run of their own,
  // although the classic codes continue from 123 to 124.
  if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15) return 124 + (sdlKey - SDLK_F13);
  if (sdlKey == SDLK_QUOTE) return QUOTE;
  for (const auto& [sdl, code] : FIXED)
    if (sdl == sdlKey) return code;
  // SDL's codes of the keys without a scancode-named code are the characters
  // they type, and those fall in the classic range ("&" is 38, UP's code):
  // such a key has no classic code. Keys named by scancode lie far above it.
  return (sdlKey & SDLK_SCANCODE_MASK) != 0 ? sdlKey : NO_KEY_CODE;
}

int32_t sdlFromKeyCode(int32_t keyCode) {
  if (keyCode >= 65 && keyCode <= 90) return SDLK_a + (keyCode - 65);
  if (keyCode >= 48 && keyCode <= 57) return SDLK_0 + (keyCode - 48);
  if (keyCode >= 96 && keyCode <= 105) return KEYPAD_DIGITS[keyCode - 96];
  if (keyCode >= 112 && keyCode <= 123) return SDLK_F1 + (keyCode - 112);
  if (keyCode >= 124 && keyCode <= 126) return SDLK_F13 + (keyCode - 124);
  if (keyCode == QUOTE) return SDLK_QUOTE;
  // The left-hand key stands for both sides.
  for (const auto& [sdl, code] : FIXED)
    if (code == keyCode) return sdl;
  // A key that kept its SDL code in `keyCodeFromSdl` therefore survives the way back.
  return keyCode;
}

int keyLocationFromSdl(int32_t sdlKey) {
  switch (sdlKey) {
    case SDLK_LSHIFT:
    case SDLK_LCTRL:
    case SDLK_LALT:
    case SDLK_LGUI: return 1;
    case SDLK_RSHIFT:
    case SDLK_RCTRL:
    case SDLK_RALT:
    case SDLK_RGUI: return 2;
    default: break;
  }
  // On the classic code the keypad is one range: digits 96 to 105 and its operators, Enter and
  // period up to 111, with Num Lock at 144. The main Enter is 13 and so stays standard.
  const int32_t code = keyCodeFromSdl(sdlKey);
  if ((code >= 96 && code <= 111) || code == 144) return 3;
  return 0;
}

int charCodeFromSdl(int32_t sdlKey, bool shifted) {
  // Upper case lies 32 below lower case in ASCII: 'a' is 97 and 'A' is 65. Letters go first
  // because `shiftedCharacter` has no entries for them.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return shifted ? sdlKey - 32 : sdlKey;
  // The bound leaves out 127, which is SDLK_DELETE and is answered in the switch below.
  if (sdlKey >= 32 && sdlKey < 127) return shifted ? shiftedCharacter(sdlKey) : sdlKey;
  switch (sdlKey) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    case SDLK_DELETE: return 127;
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_DIVIDE: return '/';
    default: break;
  }
  for (int i = 0; i < 10; ++i)
    if (KEYPAD_DIGITS[i] == sdlKey) return '0' + i;
  return 0;
}

}  // namespace kit::input
