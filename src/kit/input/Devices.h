// The small input devices a desktop has or lacks: touch support, which the
// kit reports as present (SDL delivers touch screens' fingers), and the
// accelerometer, which a desktop does not have.
//
// The accelerometer is a seam with a null back end: its source answers "no
// reading" unless a test (or a later platform) puts another one in.
//
// Depends on: nothing. Does not: read SDL (touch events arrive through
// kit/input/SdlInput).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kit::input {

struct Multitouch {
  static constexpr const char* TOUCH_POINT = "touchPoint";
  static constexpr const char* NONE = "none";
  static inline bool supportsTouchEvents = true;
  static inline std::string inputMode = TOUCH_POINT;
};

struct AccelerometerReading {
  double x = 0, y = 0, z = 0;
};

struct Accelerometer {
  using Source = std::function<std::optional<AccelerometerReading>()>;
  // Whether there is an accelerometer and its latest reading; none on a
  // desktop.
  static std::optional<AccelerometerReading> read();
  static bool isSupported() { return read().has_value(); }
  // Replaces the source; empty puts the desktop's "none" back.
  static void setSource(Source source);
};

}  // namespace kit::input
