// Synthesises the game's sound effects and its title music as mono samples
// (-1..1) at 44100 Hz. Every sound is made from a fixed recipe with fixed
// random seeds, so every build makes the same sounds.
// Depends on nothing but the standard library.
#pragma once

#include <string>
#include <vector>

namespace sounds {

constexpr int kSampleRate = 44100;

// Known kinds: "snip", "escape", "freeze", "fanfare", "music" (a loop of
// `seconds`, rounded to whole bars). Returns false for an unknown kind.
bool synthesise(const std::string& kind, double seconds, std::vector<float>& out);

}  // namespace sounds
