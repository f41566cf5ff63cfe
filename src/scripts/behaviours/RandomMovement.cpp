/*
 * Moves the actor by timed tasks that share one piece of state, the direction name in _MoveDir. A
 * slow task draws the name, a fast one turns it into velocity and animation, and a third aims
 * projectiles by it. Both users look the name up in one table, which holds the signs and offsets
 * for each direction. A collision starts a delayed position check, which may draw a new name
 * through the same drawDirection.
 */
#include "scripts/behaviours/RandomMovement.h"

#include <array>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"

namespace scripts::behaviours {

using quorvel::behavior::WhenDisabled;

namespace {

// A direction: its name (also its animation's), the walking velocity's
// signs, and where a projectile starts from the actor's top-left corner.
struct Direction {
  const char* name;
  // Y grows downwards, so "up" has dy -1.
  int dx, dy;
  double offsetX, offsetY;
};
// In the order of the draws 1 to 4.
constexpr std::array<Direction, 4> directions{{
    {"up", 0, -1, 9, 0},
    {"down", 0, 1, 9, 16},
    {"left", -1, 0, -8, 12},
    {"right", 1, 0, 27, 12},
}};

// An empty or unknown name gives null, and walk and fire then do nothing, as when _MoveDir is
// still empty before the first draw.
const Direction* directionNamed(const std::string& name) {
  for (const Direction& d : directions)
    if (name == d.name) return &d;
  return nullptr;
}

}  // namespace

HELIX_DEFINE_SCRIPT(Design_24_24_RandomMovement, quorvel::api::GameActorScript) {
  using S = Design_24_24_RandomMovement;
  c.attribute("Random Number", &S::_RandomNumber)
      .attribute("Move Dir", &S::_MoveDir)
      .attribute("Speed", &S::_Speed)
      .attribute("Recorded X Coor", &S::_RecordedXCoor)
      .attribute("Recorded Y Coor", &S::_RecordedYCoor)
      .attribute("Collided", &S::_Collided)
      .attribute("Fire Projectiles?", &S::_FireProjectiles)
      .attribute("Fire Every", &S::_FireEvery)
      .attribute("Projectile Speed", &S::_ProjectileSpeed);
}

void Design_24_24_RandomMovement::init() {
  // A draw of 8 with a fraction of 0.25 gives a period of 8250 ms.
  const int wholeSeconds = randomInt(6, 12);
  const double period = (wholeSeconds + randomFloat()) * 1000;
  runPeriodically(period,
                  bound(*this,
                        [](Design_24_24_RandomMovement& self, runtime::Args) {
                          self.drawDirection();
                          self.actor->setAnimation(self._MoveDir);
                        }),
                  actor, WhenDisabled::run);
  runPeriodically(MOTION_MS, bound(*this, [](Design_24_24_RandomMovement& self, runtime::Args) { self.walk(); }), actor,
                  WhenDisabled::run);
  runLater(randomInt(1, 7) * 1000.0,
           bound(*this,
                 [](Design_24_24_RandomMovement& self, runtime::Args) {
                   // The interval is read once, here.
                   self.runPeriodically(self._FireEvery * 1000,
                                        bound(self, [](Design_24_24_RandomMovement& s, runtime::Args) { s.fire(); }),
                                        self.actor, WhenDisabled::run);
                 }),
           actor, WhenDisabled::run);
  addCollisionListener(actor, bound(*this, [](Design_24_24_RandomMovement& self, runtime::Args) { self.collided(); }));
}

void Design_24_24_RandomMovement::drawDirection() {
  _RandomNumber = randomInt(1, 4);
  // The draw counts from 1 and the table from 0: a 3 becomes index 2, "left". A wider draw would
  // read past the table.
  _MoveDir = directions[static_cast<size_t>(_RandomNumber) - 1].name;
}

void Design_24_24_RandomMovement::walk() {
  const Direction* d = directionNamed(_MoveDir);
  if (!d) return;
  actor->setAnimation(_MoveDir);
  // Both axes are written at each tick, so the zero sign stops the old axis after a turn: "left"
  // at speed 7 gives -7 and 0.
  actor->setXVelocity(d->dx * _Speed);
  actor->setYVelocity(d->dy * _Speed);
}

void Design_24_24_RandomMovement::fire() {
  // The flag is tested at each shot, so switching it takes effect without restarting the task.
  if (!_FireProjectiles) return;
  // An actor at (100, 50) facing "left" fires from (92, 62).
  const Direction* d = directionNamed(_MoveDir);
  if (!d) return;
  // The actor made is the last created one; none when the game data
  // lacks the projectile type.
  if (const auto projectile = createRecycledActor(getActorType(PROJECTILE_TYPE), actor->getX() + d->offsetX,
                                                  actor->getY() + d->offsetY, FRONT)) {
    projectile->setXVelocity(d->dx * _ProjectileSpeed);
    projectile->setYVelocity(d->dy * _ProjectileSpeed);
  }
}

void Design_24_24_RandomMovement::collided() {
  // Collisions during a pending check are ignored, so the recorded position stays that of the
  // first one.
  if (_Collided) return;
  _Collided = true;
  _RecordedYCoor = actor->getY();
  _RecordedXCoor = actor->getX();
  runLater(UNSTICK_MS, bound(*this, [](Design_24_24_RandomMovement& self, runtime::Args) { self.unstick(); }), actor);
}

void Design_24_24_RandomMovement::unstick() {
  // The next motion task shows the new direction and walks it.
  if (actor->getY() == _RecordedYCoor && actor->getX() == _RecordedXCoor) drawDirection();
  // Cleared whether or not the actor was stuck, so that the next collision can start a check
  // again.
  _Collided = false;
}

}  // namespace scripts::behaviours
