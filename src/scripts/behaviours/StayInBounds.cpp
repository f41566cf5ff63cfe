/*
 * Corrects the actor's position through two update listeners, one for the screen and one for the
 * playfield. Each axis is handled separately, so an actor past a corner is put back on both in one
 * step. Where the two clamps disagree, the playfield's result stands because it is written last.
 */
#include "scripts/behaviours/StayInBounds.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/GameAttributes.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_6_6_StayInBounds, quorvel::api::GameActorScript) {}

void Design_6_6_StayInBounds::init() {
  addWhenUpdatedListener(nullptr,
                         bound(*this, [](Design_6_6_StayInBounds& self, runtime::Args) { self.clampToScreen(); }));
  addWhenUpdatedListener(nullptr,
                         bound(*this, [](Design_6_6_StayInBounds& self, runtime::Args) { self.clampToField(); }));
}

void Design_6_6_StayInBounds::clampToScreen() {
  const double screenWidth = getScreenWidth();
  const double screenHeight = getScreenHeight();
  // On a screen 640 wide, an actor 32 wide at screen x 610 is past 608 and gets x 607.
  if (actor->getX() < 0)
    actor->setX(1);
  else if (actor->getScreenX() > screenWidth - actor->getWidth())
    actor->setX(screenWidth - actor->getWidth() - 1);
  if (actor->getY() < 0)
    actor->setY(1);
  else if (actor->getScreenY() > screenHeight - actor->getHeight())
    actor->setY(screenHeight - actor->getHeight() - 1);
}

void Design_6_6_StayInBounds::clampToField() {
  // Read at every step, so a change of the attribute frees or confines the actor at its next
  // update.
  if (attributeHolds("Velko in Region")) return;
  // For a width of 32 the limits are 512 and 1022: x 500 becomes 513, and x 1030 becomes 1021.
  if (actor->getX() < actor->getWidth() + FIELD_LEFT)
    actor->setX(actor->getWidth() + FIELD_LEFT + 1);
  else if (actor->getX() > FIELD_RIGHT - actor->getWidth())
    actor->setX(FIELD_RIGHT - 1 - actor->getWidth());
  if (actor->getY() < actor->getHeight() + FIELD_TOP)
    actor->setY(actor->getHeight() + FIELD_TOP + 1);
  else if (actor->getY() > FIELD_BOTTOM - actor->getHeight())
    actor->setY(FIELD_BOTTOM - 1 - actor->getHeight());
}

}  // namespace scripts::behaviours
