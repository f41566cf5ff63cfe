// Builds a scene's tile file ("scene-<id>.scn"): the big-endian byte sizes of
// its layer records, then one record per interactive layer (layer id, a
// reserved word, then runs of cells). The game's scenes place no tiles, so
// every record holds one run of empty cells covering the whole layer.
// Depends on Content.h only.
#pragma once

#include "Content.h"

#include <cstdint>
#include <vector>

namespace content {

std::vector<std::uint8_t> buildSceneTileFile(const Scene& scene);

}  // namespace content
