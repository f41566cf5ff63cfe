// KeyCodes: SDL's key codes turned into the classic desktop key codes the
// engine stores (letters 65-90, digits 48-57, arrows 37-40, Enter 13, Shift
// 16, Control 17, F1 112 ...) and back, with the key's location and the
// character it types.
//
// A key that types a character and has no classic code (the "&", "é" or
// "ß" of other layouts) gets NO_KEY_CODE, the code the kit's key events
// carry when they name no key; any other key without one keeps SDL's own
// code, which lies far above the classic range (the engine ignores codes
// above 7000 for that reason).
//
// Depends on: SDL2 (in the .cpp). Does not: read events.
#pragma once

#include <cstdint>

namespace kit::input {

// The code of a key event that names no key.
inline constexpr int32_t NO_KEY_CODE = 0;

// The classic code of an SDL key (SDL_Keycode), NO_KEY_CODE for a character
// key without one, or the SDL code itself for any other key without one.
int32_t keyCodeFromSdl(int32_t sdlKey);
// The SDL key of a classic code; an unknown code is passed through.
int32_t sdlFromKeyCode(int32_t keyCode);
// 0 standard, 1 left, 2 right, 3 numeric keypad.
int keyLocationFromSdl(int32_t sdlKey);
// The character an SDL key types with the shift (or caps lock) state given;
// 0 for keys that type none.
int charCodeFromSdl(int32_t sdlKey, bool shifted);

}  // namespace kit::input
