// Lib: the display root every application draws under, and the
// millisecond timer.
//
// Depends on: Sprite, SDL2 (ticks). Does not: create a window.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/display/Bitmap.h"

namespace kit {

struct Lib {
  // The display root, made on first use; a window's stage shows it.
  static const SpritePtr& current();
  // Milliseconds since the process started.
  static int32_t getTimer();
  // Replaces the timer (tests drive time by hand); empty restores it.
  static void setTimer(std::function<int32_t()> timer);
};

}  // namespace kit
