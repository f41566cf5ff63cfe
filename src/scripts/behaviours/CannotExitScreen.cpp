/*
 * Compares the actor with the four screen edges on each update and writes back a corrected
 * position and velocity. The tests use positions on the screen while setX and setY take scene
 * positions, so each correction adds the screen's own offset.
 */
#include "scripts/behaviours/CannotExitScreen.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_165_165_CannotExitScreen, quorvel::api::GameActorScript) {}

void Design_165_165_CannotExitScreen::init() {
  actor->makeAlwaysSimulate();
  addWhenUpdatedListener(nullptr,
                         bound(*this, [](Design_165_165_CannotExitScreen& self, runtime::Args) { self.clamp(); }));
}

void Design_165_165_CannotExitScreen::clamp() {
  // Each test reads the position afresh; an actor exactly on an edge stays.
  if (actor->getScreenX() < 0) {
    actor->setX(getScreenX());
    actor->setXVelocity(0);
  }
  if (actor->getScreenY() < 0) {
    actor->setY(getScreenY());
    actor->setYVelocity(0);
  }
  if (actor->getScreenX() + actor->getWidth() > getScreenWidth()) {
    // With a screen 640 wide at offset 100 and an actor 40 wide, x becomes 700, which is 600 on
    // the screen.
    actor->setX(getScreenWidth() - actor->getWidth() + getScreenX());
    actor->setXVelocity(0);
  }
  if (actor->getScreenY() + actor->getHeight() > getScreenHeight()) {
    actor->setY(getScreenHeight() - actor->getHeight() + getScreenY());
    actor->setYVelocity(0);
  }
}

}  // namespace scripts::behaviours
