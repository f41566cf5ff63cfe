// The seed of each of the game's random sources. Normally a fresh one from
// the system's entropy; with HELIX_RANDOM_SEED set to a whole number in the
// environment, one fixed by it, so that the same input replays the same
// play (the play tests and benchmarks set it; a player never needs to).
// Each source passes its own salt, so that sources seeded by one number
// still draw unrelated sequences.
//
// Depends on: the standard library. Does not: hold a generator.
#pragma once

#include <cstdint>

namespace kit {

uint64_t randomSeed(uint64_t salt);

}  // namespace kit
