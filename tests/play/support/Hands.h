// Hands: the input a person gives the game (keys, the pointer and its
// button), as the play harness delivers it. The automatic player acts
// through it alone.
#pragma once

#include <SDL2/SDL_keycode.h>

namespace play {

// The input a person gives the game, as the harness delivers it.
class Hands {
 public:
  virtual ~Hands() = default;
  virtual void keyDown(SDL_Keycode key) = 0;
  virtual void keyUp(SDL_Keycode key) = 0;
  virtual void moveMouse(double x, double y) = 0;
  virtual void mouseDown(double x, double y) = 0;
  virtual void mouseUp(double x, double y) = 0;
};

}  // namespace play
