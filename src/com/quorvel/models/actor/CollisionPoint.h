// One contact point of a collision: where it touched and the contact
// normal there, in the units the actor that fills it uses.
//
// Depends on: runtime. Does not: compute anything (the actor fills it).
#pragma once

#include "runtime/Object.h"

namespace quorvel::models::actor {

class CollisionPoint : public runtime::Object {
  HELIX_CLASS(CollisionPoint)
 public:
  CollisionPoint(double x = 0, double y = 0, double normalX = 0, double normalY = 0)
      : x(x), y(y), normalX(normalX), normalY(normalY) {}

  double x, y, normalX, normalY;
};

}  // namespace quorvel::models::actor
