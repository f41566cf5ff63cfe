// The four quarter sources of one autotile variant: for each quarter of the
// variant, where in one frame block of the autotile image it is copied from,
// in units of quarter tiles (half a tile across, half a tile down).
//
// Depends on: the kit's points. Does not: cut any image (the tile's
// autotile drawing does).
#pragma once

#include <string>

#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace quorvel::models::scene {

class Corners : public runtime::Object {
  HELIX_CLASS(Corners)
 public:
  Corners(kit::PointPtr tl, kit::PointPtr tr, kit::PointPtr bl, kit::PointPtr br)
      : tl(std::move(tl)), tr(std::move(tr)), bl(std::move(bl)), br(std::move(br)) {}

  // "TL: (x=0, y=0), TR: ..., BL: ..., BR: ...".
  std::string toString() const override;

  kit::PointPtr tl;
  kit::PointPtr tr;
  kit::PointPtr bl;
  kit::PointPtr br;
};

}  // namespace quorvel::models::scene
