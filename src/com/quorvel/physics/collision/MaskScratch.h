// The utilities' shared scratch geometry that grid and pixel masks hold
// (`_rect`, `_point`, `_point2`), reachable by name. Their tests work in
// local values and never read these.
//
// Depends on: the utilities' scratch objects, the kit's geometry. Does not:
// own the objects (every mask made before a restart shares them).
#pragma once

#include "com/quorvel/utils/Utils.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics::collision {

struct MaskScratch {
  kit::RectanglePtr _rect = utils::Utils::s.rect;
  kit::PointPtr _point = utils::Utils::s.point;
  kit::PointPtr _point2 = utils::Utils::s.point2;

  template <class Self>
  static void describe(runtime::ClassBuilder<Self>& c) {
    c.nonNullField("_rect", &MaskScratch::_rect)
        .nonNullField("_point", &MaskScratch::_point)
        .nonNullField("_point2", &MaskScratch::_point2);
  }
};

}  // namespace quorvel::physics::collision
