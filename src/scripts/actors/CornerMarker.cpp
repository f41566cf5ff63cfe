#include "scripts/actors/CornerMarker.h"

#include <array>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "scripts/common/Angles.h"
#include "scripts/common/GameAttributes.h"

namespace scripts::actors {

namespace {

// Which side of the screen's centre a quarter lies on (-1 before it, +1
// past it) on each axis, and the angle a marker there takes.
struct Quarter {
  int sideX, sideY;
  double degrees;
};
constexpr std::array<Quarter, 4> quarters{{
    {-1, -1, -45},  // upper left
    {+1, -1, 45},   // upper right
    {+1, +1, 135},  // lower right
    {-1, +1, 225},  // lower left
}};

bool onSide(double value, double centre, int side) { return side < 0 ? value < centre : value > centre; }

}  // namespace

HELIX_DEFINE_SCRIPT(ActorEvents_96, quorvel::api::GameActorScript) {}

void ActorEvents_96::init() {
  addToAttribute("Actors on Stage", 1);
  actor->growTo(SCALE, SCALE, 0, runtime::Dynamic(kit::Linear::easeNone()));
  const double cx = getScreenWidth() * 0.5;
  const double cy = getScreenHeight() * 0.5;
  for (const Quarter& q : quarters)
    if (onSide(actor->getXCenter(), cx, q.sideX) && onSide(actor->getYCenter(), cy, q.sideY))
      actor->setAngle(q.degrees * RADIANS_PER_DEGREE);
  runLater(LIFETIME_MS,
           bound(*this,
                 [](ActorEvents_96& self, runtime::Args) {
                   addToAttribute("Actors on Stage", -1);
                   recycleActor(self.actor);
                 }),
           actor);
}

}  // namespace scripts::actors
