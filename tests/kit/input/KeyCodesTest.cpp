#include <SDL2/SDL.h>
#include <gtest/gtest.h>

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
      {SDLK_a, 65, 0},        {SDLK_z, 90, 0},          {SDLK_0, 48, 0},         {SDLK_9, 57, 0},
      {SDLK_LEFT, 37, 0},     {SDLK_UP, 38, 0},         {SDLK_RIGHT, 39, 0},     {SDLK_DOWN, 40, 0},
      {SDLK_RETURN, 13, 0},   {SDLK_LSHIFT, 16, 1},     {SDLK_RCTRL, 17, 2},     {SDLK_ESCAPE, 27, 0},
      {SDLK_SPACE, 32, 0},    {SDLK_KP_1, 97, 3},       {SDLK_KP_ENTER, 108, 3}, {SDLK_F1, 112, 0},
      {SDLK_F12, 123, 0},     {SDLK_F13, 124, 0},       {SDLK_F15, 126, 0},      {SDLK_QUOTE, 222, 0},
      {SDLK_LEFTBRACKET, 219, 0}, {SDLK_SEMICOLON, 186, 0}, {SDLK_BACKSPACE, 8, 0}, {SDLK_DELETE, 46, 0},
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
