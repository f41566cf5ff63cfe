// The autotile neighbour flags. Each flag names one of a cell's eight
// neighbours by its column and row offset; a cell's pattern ORs the flags of
// the in-grid neighbours that do not hold the very same tile, and the
// tile's autotile format turns the pattern into a variant.
//
// Depends on: runtime (registration by name). Does not: compute patterns
// (the tile layer does) or cut variant pictures (the tile does).
#pragma once

#include <array>
#include <cstdint>

#include "runtime/Object.h"

namespace quorvel::models::scene {

// Registered by name for its constants; never made.
class Autotile : public runtime::Object {
  HELIX_CLASS(Autotile)
 public:
  static constexpr int32_t NO_AUTOTILE_DATA = 0;
  static constexpr int32_t CORNER_TL = 1;
  static constexpr int32_t CORNER_TR = 2;
  static constexpr int32_t CORNER_BR = 4;
  static constexpr int32_t CORNER_BL = 8;
  static constexpr int32_t SIDE_L = 16;
  static constexpr int32_t SIDE_T = 32;
  static constexpr int32_t SIDE_R = 64;
  static constexpr int32_t SIDE_B = 128;

  struct Neighbour {
    int32_t flag;
    int32_t dx;  // column offset
    int32_t dy;  // row offset
  };
  // Every flag with its offset. The order plays no part in a pattern (the
  // flags are ORed); it is the order the flag map is listed in by name.
  static constexpr std::array<Neighbour, 8> NEIGHBOURS = {{{CORNER_TL, -1, -1},
                                                           {CORNER_TR, 1, -1},
                                                           {CORNER_BL, -1, 1},
                                                           {CORNER_BR, 1, 1},
                                                           {SIDE_T, 0, -1},
                                                           {SIDE_B, 0, 1},
                                                           {SIDE_L, -1, 0},
                                                           {SIDE_R, 1, 0}}};
};

}  // namespace quorvel::models::scene
