/*
 * Shows, hides and queries the system cursor through SDL_ShowCursor; SDL keeps the state, nothing
 * is stored here.
 */
#include "kit/input/Cursor.h"

#include <SDL2/SDL.h>

namespace kit::input {

void Cursor::show() { SDL_ShowCursor(SDL_ENABLE); }
void Cursor::hide() { SDL_ShowCursor(SDL_DISABLE); }
bool Cursor::isVisible() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

}  // namespace kit::input
