// The factors between degrees and radians that the actors convert angles
// with, one definition for every source of the models (sources built
// together in one unit must not each define them).
//
// Depends on: nothing. Does not: normalise angles.
#pragma once

namespace quorvel::models {

// Not exact pi/180 and 180/pi: the values games made with the engine were
// tuned against.
inline constexpr double RADIANS = 0.01745329251994278;
inline constexpr double DEGREES = 57.29577951308402;

}  // namespace quorvel::models
