#include "kit/display/StatsMeter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/Lib.h"
#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(StatsMeter, "kit.display.StatsMeter", Sprite) {
  c.method("framesPerSecond", &StatsMeter::framesPerSecond).method("countFrame", &StatsMeter::countFrame);
}

namespace {

constexpr int32_t BACKGROUND = 0x000033;
constexpr int32_t INK = 0x00FFFF;
constexpr double DOT = 2;  // one cell of a glyph, in pixels

// 3 by 5 glyphs, one row per 3 bits (the high bit is the left cell).
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph GLYPHS[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'F', {7, 4, 6, 4, 4}}, {'P', {7, 5, 7, 4, 4}},
    {'S', {7, 4, 7, 1, 7}},
};

const Glyph* glyphOf(char c) {
  for (const auto& g : GLYPHS)
    if (g.c == c) return &g;
  return nullptr;
}

}  // namespace

StatsMeter::StatsMeter() {
  mouseEnabled = false;
  // The listener lives in the meter's own table, so it cannot outlive it.
  addEventListener(Event::ENTER_FRAME, EventDispatcher::listener([this](Event&) { countFrame(Lib::getTimer()); }));
  addEventListener(Event::REMOVED_FROM_STAGE, EventDispatcher::listener([this](Event&) { counting_ = false; }));
  redraw();
}

void StatsMeter::countFrame(int32_t nowMs) {
  if (!counting_ || nowMs < readingStart_) {
    // The first frame (or a clock that went back) opens a reading.
    counting_ = true;
    readingStart_ = nowMs;
    frames_ = 0;
    return;
  }
  ++frames_;
  const int32_t elapsed = nowMs - readingStart_;
  if (elapsed < READING_MS) return;
  fps_ = static_cast<int>(std::lround(frames_ * 1000.0 / elapsed));
  readingStart_ = nowMs;
  frames_ = 0;
  redraw();
}

void StatsMeter::redraw() {
  auto& g = *graphics;
  g.clear();
  g.beginFill(BACKGROUND, 0.8);
  g.drawRect(0, 0, WIDTH, HEIGHT);
  g.endFill();
  const std::string text = "FPS " + std::to_string(std::min(fps_, 9999));
  g.beginFill(INK, 1);
  double left = 3;
  for (char c : text) {
    if (const Glyph* glyph = glyphOf(c))
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (glyph->rows[row] & (4 >> col)) g.drawRect(left + col * DOT, 3 + row * DOT, DOT, DOT);
    left += 4 * DOT;
  }
  g.endFill();
}

}  // namespace kit
