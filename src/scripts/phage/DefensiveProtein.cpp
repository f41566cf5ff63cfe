#include "scripts/phage/DefensiveProtein.h"

#include <array>
#include <memory>
#include <string>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "scripts/common/Collisions.h"
#include "scripts/common/GameAttributes.h"
#include "scripts/common/ScreenCentre.h"

namespace scripts::phage {

using quorvel::models::Actor;
using runtime::Args;
using runtime::Dynamic;

namespace {

// A distance of exactly the reach counts as outside.
bool beyondReach(Actor& a) {
  return squaredFromCentre(a.getXCenter(), a.getYCenter()) >=
         ActorEvents_198::APPROACH_RADIUS * ActorEvents_198::APPROACH_RADIUS;
}

}  // namespace

HELIX_DEFINE_SCRIPT(ActorEvents_198, quorvel::api::GameActorScript) {
  c.attribute("In Region", &ActorEvents_198::_InRegion)
      .attribute("Region 0", &ActorEvents_198::_Region0)
      .attribute("Engaged", &ActorEvents_198::_Engaged);
}

void ActorEvents_198::init() {
  addToAttribute("Actors on Stage", 1);
  // Set up unseen: the looks and the scale change before it is drawn.
  actor->disableActorDrawing();
  actor->growTo(SCALE_ON_ARRIVAL, SCALE_ON_ARRIVAL, 0, Dynamic(kit::Linear::easeNone()));
  actor->setAnimation(std::to_string(randomInt(1, 4)));
  actor->growTo(SCALE, SCALE, SHRINK_SECONDS, Dynamic(kit::Linear::easeNone()));
  _Region0 = getLastCreatedRegion();
  _InRegion = false;
  actor->enableActorDrawing();
  scripts::turnByQuarter(*actor);

  addCollisionListener(actor,
                       collisionListener(*this, [](ActorEvents_198& self, const quorvel::models::actor::Collision& c) {
                         self.onCollision(c);
                       }));
  runPeriodically(WANDER_MS, bound(*this, [](ActorEvents_198& self, Args) { self.wander(); }), actor);
  runLater(LIFETIME_MS, bound(*this, [](ActorEvents_198& self, Args) { self.expire(); }), actor);
  addWhenUpdatedListener(nullptr, bound(*this, [](ActorEvents_198& self, Args) { self.approach(); }));
  addWhenUpdatedListener(nullptr, bound(*this, [](ActorEvents_198& self, Args) { self.followCentreLine(); }));
  addWhenUpdatedListener(nullptr, bound(*this, [](ActorEvents_198& self, Args) { self.checkRegion(); }));
}

// Diagonally towards the centre; from the middle row it goes down, and the
// middle column is left to the centre-line listener.
void ActorEvents_198::approach() {
  Actor& a = *actor;
  if (!beyondReach(a)) return;
  const double xc = a.getXCenter();
  if (xc == screenCentreX()) return;
  a.setX(a.getX() + (xc > screenCentreX() ? -2 : 2));
  a.setY(a.getY() + (a.getYCenter() > screenCentreY() ? -2 : 2));
}

void ActorEvents_198::followCentreLine() {
  Actor& a = *actor;
  if (!beyondReach(a) || a.getXCenter() != screenCentreX()) return;
  a.setY(a.getY() + (a.getYCenter() > screenCentreY() ? -1 : 1));
}

// The four corners of its box, each read afresh; the first outside ends it.
void ActorEvents_198::checkRegion() {
  Actor& a = *actor;
  const auto cornerIn = [](double x, double y) { return squaredFromCentre(x, y) < REGION_RADIUS * REGION_RADIUS; };
  if (!cornerIn(a.getX(), a.getY())) return;
  if (!cornerIn(a.getX(), a.getY() + a.getHeight())) return;
  if (!cornerIn(a.getX() + a.getWidth(), a.getY())) return;
  if (!cornerIn(a.getX() + a.getWidth(), a.getY() + a.getHeight())) return;
  _InRegion = true;
}

void ActorEvents_198::wander() {
  if (!_InRegion || _Engaged) return;
  actor->setVelocity(randomInt(1, 8) * 45, WANDER_SPEED);
  actor->spinBy(randomInt(10, 180), SPIN_SECONDS, Dynamic(kit::Quad::easeInOut()));
}

// A locked protein is the release's to take away.
void ActorEvents_198::expire() {
  if (_Engaged) return;
  addToAttribute("Actors on Stage", -1);
  recycleActor(actor);
}

// Every report of the touch locks again and schedules one more release;
// the first release to run takes the protein away, and with it the rest.
// The sound and the dimming start a lock and are not started again while it
// holds: the touch is reported on every step, and replaying the sound each
// time would take every sound channel (the catch sounds would go unheard)
// and restarting the fade would keep the player from ever reaching half.
void ActorEvents_198::onCollision(const quorvel::models::actor::Collision& collision) {
  const auto player = otherActorOf(collision);
  if (!player || !isOfType(*player, PLAYER_TYPE)) return;
  if (attributeHolds("Win")) return;
  const bool lockStarts = !_Engaged;
  if (lockStarts) playSound(getSound(LOCK_SOUND));
  _Engaged = true;
  actor->bringToFront();
  if (lockStarts) player->fadeTo(DIMMED, DIM_SECONDS, Dynamic(kit::Linear::easeNone()));
  actor->setXCenter(player->getXCenter());
  actor->setYCenter(player->getYCenter());
  setGameAttribute("Drag Check", Dynamic(false));
  setGameAttribute("Move Check", Dynamic(false));
  // The player's actor may be gone by then: held weakly, like the script.
  runLater(LOCK_MS,
           bound(*this, [held = std::weak_ptr<Actor>(player)](ActorEvents_198& self, Args) { self.release(held); }),
           actor);
}

void ActorEvents_198::release(const std::weak_ptr<Actor>& player) {
  setGameAttribute("Move Check", Dynamic(true));
  addToAttribute("Actors on Stage", -1);
  if (const auto p = player.lock(); p && p->isAlive()) p->fadeTo(1, RESTORE_SECONDS, Dynamic(kit::Linear::easeNone()));
  _Engaged = false;
  recycleActor(actor);
}

}  // namespace scripts::phage
