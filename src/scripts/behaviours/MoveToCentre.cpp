#include "scripts/behaviours/MoveToCentre.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"

namespace scripts::behaviours {

namespace {

// The velocity towards `centre` from `position`; false when the position
// is not a number and no comparison holds.
bool towards(double position, double centre, double& velocity) {
  if (position > centre)
    velocity = -Design_91_91_movetocenter::SPEED;
  else if (position == centre)
    velocity = 0;
  else if (position < centre)
    velocity = Design_91_91_movetocenter::SPEED;
  else
    return false;
  return true;
}

}  // namespace

HELIX_DEFINE_SCRIPT(Design_91_91_movetocenter, quorvel::api::GameActorScript) {}

void Design_91_91_movetocenter::init() {
  addWhenUpdatedListener(nullptr, bound(*this, [](Design_91_91_movetocenter& self, runtime::Args) { self.steer(); }));
}

void Design_91_91_movetocenter::steer() {
  double velocity = 0;
  if (!towards(actor->getX(), getScreenWidth() * 0.5, velocity)) return;
  actor->setXVelocity(velocity);
  if (towards(actor->getY(), getScreenHeight() * 0.5, velocity)) actor->setYVelocity(velocity);
}

}  // namespace scripts::behaviours
