#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kit/input/KeyCodes.h"

namespace {

using namespace kit::input;

struct KeyCase {
  int32_t sdl;
  int32_t code;
  int location;
};

TEST(KeyCodesTest, SdlKeysBecomeClassicCodesAndBack) {
  const std::vector<KeyCase> cases = {
      {SDLK_a, 65, 0},
      {SDLK_z, 90, 0},
      {SDLK_0, 48, 0},
      {SDLK_9, 57, 0},
      {SDLK_LEFT, 37, 0},
      {SDLK_UP, 38, 0},
      {SDLK_RIGHT, 39, 0},
      {SDLK_DOWN, 40, 0},
      {SDLK_RETURN, 13, 0},
      {SDLK_LSHIFT, 16, 1},
      {SDLK_RCTRL, 17, 2},
      {SDLK_ESCAPE, 27, 0},
      {SDLK_SPACE, 32, 0},
      {SDLK_KP_1, 97, 3},
      {SDLK_KP_ENTER, 108, 3},
      {SDLK_F1, 112, 0},
      {SDLK_F12, 123, 0},
      {SDLK_F13, 124, 0},
      {SDLK_F15, 126, 0},
      {SDLK_QUOTE, 222, 0},
      {SDLK_LEFTBRACKET, 219, 0},
      {SDLK_SEMICOLON, 186, 0},
      {SDLK_BACKSPACE, 8, 0},
      {SDLK_DELETE, 46, 0},
      {SDLK_PAGEUP, 33, 0},
      {SDLK_PAGEDOWN, 34, 0},
      {SDLK_END, 35, 0},
      {SDLK_HOME, 36, 0},
      {SDLK_SLASH, 191, 0},
      {SDLK_BACKSLASH, 220, 0},
      {SDLK_KP_PLUS, 107, 3},
      {SDLK_NUMLOCKCLEAR, 144, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sdl));
    EXPECT_EQ(keyCodeFromSdl(c.sdl), c.code);
    EXPECT_EQ(keyLocationFromSdl(c.sdl), c.location);
    // Both shift keys are one code; back it becomes the left one.
    EXPECT_EQ(keyCodeFromSdl(sdlFromKeyCode(c.code)), c.code);
  }
  EXPECT_EQ(sdlFromKeyCode(16), SDLK_LSHIFT);
  EXPECT_EQ(keyCodeFromSdl(SDLK_AC_BACK), SDLK_AC_BACK) << "no classic code: SDL's own, above 7000";
  EXPECT_GT(keyCodeFromSdl(SDLK_AC_BACK), 7000);
}

// The codes of every key of a US keyboard: the characters its keys type
// unshifted, and the keys SDL names by their scancode.
std::set<int32_t> usKeyboardCodes() {
  std::set<int32_t> codes;
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789`-=[]\\;',./ \r\x1b\b\t\x7f"))
    codes.insert(keyCodeFromSdl(c));
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    codes.insert(keyCodeFromSdl(SDL_SCANCODE_TO_KEYCODE(scancode)));
  return codes;
}

TEST(KeyCodesTest, KeysOfOtherLayoutsWithoutAClassicCodeTakeNoOtherKeysCode) {
  const std::set<int32_t> taken = usKeyboardCodes();
  ASSERT_TRUE(taken.contains(38) && taken.contains(36) && taken.contains(186)) << "UP, HOME and SEMICOLON are there";
  // What the digit row of a French keyboard, the punctuation of a German or
  // Spanish one and a Russian letter type, as SDL's key codes.
  const std::vector<int32_t> foreign = {
      SDLK_AMPERSAND, SDLK_LEFTPAREN, SDLK_RIGHTPAREN, SDLK_PERCENT, SDLK_DOLLAR,  SDLK_HASH,    SDLK_EXCLAIM,
      SDLK_QUOTEDBL,  SDLK_ASTERISK,  SDLK_PLUS,       SDLK_COLON,   SDLK_LESS,    SDLK_CARET,   SDLK_UNDERSCORE,
      0xE9 /* é */,   0xE8 /* è */,   0xE7 /* ç */,    0xE0 /* à */, 0xF9 /* ù */, 0xB2 /* ² */, 0xFC /* ü */,
      0xF6 /* ö */,   0xE4 /* ä */,   0xDF /* ß */,    0xA7 /* § */, 0xB0 /* ° */, 0xBA /* º */, 0xBF /* ¿ */,
      0xA1 /* ¡ */,   0xF1 /* ñ */,   0x439 /* й */,
  };
  for (int32_t key : foreign) {
    SCOPED_TRACE("SDL key " + std::to_string(key));
    EXPECT_EQ(keyCodeFromSdl(key), NO_KEY_CODE);
    EXPECT_FALSE(taken.contains(keyCodeFromSdl(key)));
    EXPECT_EQ(keyLocationFromSdl(key), 0);
  }
}

TEST(KeyCodesTest, CharactersFollowShift) {
  EXPECT_EQ(charCodeFromSdl(SDLK_a, false), 'a');
  EXPECT_EQ(charCodeFromSdl(SDLK_a, true), 'A');
  EXPECT_EQ(charCodeFromSdl(SDLK_1, true), '!');
  EXPECT_EQ(charCodeFromSdl(SDLK_SPACE, false), ' ');
  EXPECT_EQ(charCodeFromSdl(SDLK_RETURN, false), 13);
  EXPECT_EQ(charCodeFromSdl(SDLK_KP_5, false), '5');
  EXPECT_EQ(charCodeFromSdl(SDLK_LEFT, false), 0);
  EXPECT_EQ(charCodeFromSdl(SDLK_LSHIFT, true), 0);
}

}  // namespace
