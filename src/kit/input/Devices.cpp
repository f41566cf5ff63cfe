/*
 * Reads the accelerometer through one replaceable function shared by the whole process; while that
 * is empty, there is no reading.
 */
#include "kit/input/Devices.h"

namespace kit::input {

namespace {
Accelerometer::Source& source() {
  static Accelerometer::Source current;
  return current;
}
}  // namespace

std::optional<AccelerometerReading> Accelerometer::read() {
  if (!source()) return std::nullopt;
  return source()();
}

void Accelerometer::setSource(Source s) { source() = std::move(s); }

}  // namespace kit::input
