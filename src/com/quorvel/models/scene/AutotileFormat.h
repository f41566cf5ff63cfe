// An autotile format: for each of the 256 patterns of a cell's eight
// neighbours, which variant picture the cell shows, and for each variant
// its quarter sources. Variants are numbered 0, 1, 2 ... in the order their
// corner sets first occur in the pattern table; patterns that share one
// corner set share one variant.
//
// Depends on: Corners. Does not: compute patterns or cut images (the tile
// layer's autotiling does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/models/scene/Corners.h"
#include "runtime/Object.h"

namespace quorvel::models::scene {

class AutotileFormat : public runtime::Object {
  HELIX_CLASS(AutotileFormat)
 public:
  static constexpr int32_t PATTERNS = 256;

  // `corners` is the pattern table, one corner set per pattern. A pattern
  // without one (a null entry, or a table shorter than 256) shares the
  // variant of every other such pattern, whose entry in `animCorners` is
  // null.
  AutotileFormat(std::string name, int32_t id, int32_t tilesAcross, int32_t tilesDown,
                 const std::vector<std::shared_ptr<Corners>>& corners);

  int32_t autotileArrayLength = 0;
  int32_t defaultAnimationIndex = 0;
  std::string name;
  int32_t id;
  int32_t tilesAcross;
  int32_t tilesDown;
  std::vector<int32_t> animIndex;
  std::vector<std::shared_ptr<Corners>> animCorners;
};

}  // namespace quorvel::models::scene
