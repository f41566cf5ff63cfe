// StatsMeter: a small panel, meant to sit on top of everything at the
// stage's top-right, that shows how many frames per second are drawn.
//
// While it is on a stage it counts the stage's frames; once at least a
// second has passed since the last reading, the count over that time
// becomes the shown rate ("FPS" and the whole number, in blocky 3-by-5
// digits, so no font is needed). A meter taken off the stage stops
// counting, and starts a fresh reading when it is put back.
//
// Depends on: Sprite, Graphics, the kit's millisecond timer. Does not: place
// itself (whoever shows it does) or measure memory.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/display/Bitmap.h"

namespace kit {

class StatsMeter : public Sprite {
  HELIX_CLASS(StatsMeter)
 public:
  static constexpr double WIDTH = 70;
  static constexpr double HEIGHT = 16;
  // A reading covers at least this many milliseconds.
  static constexpr int32_t READING_MS = 1000;

  StatsMeter();

  // Counts one frame shown at `nowMs` (the kit's timer); the stage's
  // frames call it with the timer's time.
  void countFrame(int32_t nowMs);
  // The rate of the last whole reading, rounded; 0 before the first.
  int framesPerSecond() const { return fps_; }

 private:
  void redraw();
  bool counting_ = false;
  int32_t readingStart_ = 0;
  int frames_ = 0;
  int fps_ = 0;
};
using StatsMeterPtr = std::shared_ptr<StatsMeter>;

}  // namespace kit
