// The factors the game's scripts turn degrees into radians and back with.
// The first is slightly below pi/180; the scripts' quarter and half turns
// are it times 90 and 180, and they are kept so, since the motion the
// players see and the tests pin is built on these exact values.
#pragma once

namespace scripts {

inline constexpr double RADIANS_PER_DEGREE = 0.01745329251994278;
inline constexpr double DEGREES_PER_RADIAN = 57.29577951308402;

}  // namespace scripts
