// Lib: the display root every application draws under, and the
// millisecond timer.
//
// The timer counts in 64 bits inside; `getTimer` gives it as a 32-bit
// integer, as the engine's times held by name keep it (the loop's
// `lastTime`, an actor's `createTime`), and that wraps after 2^31 ms (24.8
// days of running) to the most negative value and counts on from there.
// Whatever measures a time between two readings takes the 64-bit count, or
// the difference of two 32-bit readings through `timerDifference`.
//
// Depends on: Sprite, the steady clock. Does not: create a window.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/display/Bitmap.h"

namespace kit {

struct Lib {
  // The display root, made on first use; a window's stage shows it.
  static const SpritePtr& current();
  // Milliseconds since the process started, wrapped to 32 bits.
  static int32_t getTimer();
  // Milliseconds since the process started; never wraps.
  static int64_t getTimer64();
  // The 32-bit reading of a 64-bit count of milliseconds: its low 32 bits,
  // as a signed integer.
  static int32_t wrapMilliseconds(int64_t ms);
  // The milliseconds from `earlier` to `later`, two readings of getTimer:
  // the plain difference, unless the readings lie on either side of the
  // wrap, where it is off by 2^32 (a frame after the wrap would be 49.7
  // days before the one ahead of it).
  static double timerDifference(double later, double earlier);
  // Replaces the 64-bit count (tests drive time by hand); empty restores
  // the steady clock.
  static void setTimer(std::function<int64_t()> timer);
};

}  // namespace kit
