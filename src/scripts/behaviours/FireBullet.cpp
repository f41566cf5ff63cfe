/*
 * Collects fire requests from the mouse, a control or a message in the single flag _Fire, and
 * handles at most one per update. A request passes the limit, pause and ammunition checks in turn
 * before a bullet is created, aimed and given its velocity. The creator value written on a new
 * bullet is what tooManyAlive later reads to count this actor's own. Angles are kept in degrees
 * and converted to radians only for the trigonometry.
 */
#include "scripts/behaviours/FireBullet.h"

#include <cmath>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "scripts/common/Angles.h"
#include "scripts/common/NameValues.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_1_1_FireBullet, quorvel::api::GameActorScript) {
  using S = Design_1_1_FireBullet;
  c.attribute("Direction Mode", &S::_DirectionMode)
      .actorEntry()
      .attribute("Bullet Speed", &S::_BulletSpeed)
      .attribute("Bullet Type", &S::_BulletType)
      .attribute("Direction", &S::_Direction)
      .attribute("Offset", &S::_Offset)
      .attribute("Fire Control", &S::_FireControl)
      .attribute("Fire Direction", &S::_FireDirection)
      .attribute("Use Controls", &S::_UseControls)
      .attribute("Use the Mouse", &S::_UsetheMouse)
      .attribute("Limit Bullets Alive", &S::_LimitBulletsAlive)
      .attribute("Maximum Bullets Alive", &S::_MaximumBulletsAlive)
      .attribute("Bullets Alive", &S::_BulletsAlive)
      .attribute("Fire", &S::_Fire)
      .attribute("Wait", &S::_Wait)
      .attribute("Rate Of Fire", &S::_RateOfFire)
      .attribute("Maximum Ammunition", &S::_MaximumAmmunition)
      .attribute("Current Ammunition", &S::_CurrentAmmunition)
      .attribute("Use Ammunition", &S::_UseAmmunition)
      .attribute("Up Animations", &S::_UpAnimations)
      .attribute("Down Animations", &S::_DownAnimations)
      .attribute("Left Animations", &S::_LeftAnimations)
      .attribute("Right Animations", &S::_RightAnimations);
  c.method("_customEvent_FireBullet", &S::_customEvent_FireBullet)
      .method("_customEvent_Reload", &S::_customEvent_Reload);
}

void Design_1_1_FireBullet::init() {
  addWhenUpdatedListener(nullptr, bound(*this, [](Design_1_1_FireBullet& self, runtime::Args) { self.step(); }));
}

void Design_1_1_FireBullet::step() {
  // Without a bullet type a pending request waits for one.
  if (!_BulletType) return;
  if (_UsetheMouse && isMouseDown()) _Fire = true;
  if (_UseControls && isKeyDown(nameText(_FireControl))) _Fire = true;
  if (!_Fire) return;
  // Cleared ahead of the checks below, so that a refusal does not leave a shot queued for a later
  // step.
  _Fire = false;
  if (_LimitBulletsAlive && tooManyAlive()) return;
  if (_Wait) return;
  if (_UseAmmunition && !(_CurrentAmmunition > 0)) return;

  // At the default rate of 3 the pause is 1 / 3 * 1000, about 333 ms.
  _Wait = true;
  // Bound to the actor: if it dies first the pause never ends, which no
  // longer matters.
  runLater(1 / _RateOfFire * 1000, bound(*this, [](Design_1_1_FireBullet& self, runtime::Args) { self._Wait = false; }),
           actor);
  // Created at 0, 0 and placed afterwards, because centring needs the bullet's own width and
  // height.
  const auto bullet = createRecycledActor(_BulletType, 0, 0, FRONT);
  findDirection();
  // Counted before the null check, so a shot that yields no bullet still costs a round, as it does
  // the pause.
  if (_UseAmmunition) _CurrentAmmunition -= 1;
  if (!bullet) return;
  const double r = _FireDirection * RADIANS_PER_DEGREE;
  // With the actor's centre at 100, a bullet 10 wide, offset 20 and direction 0, x is 100 - 5 + 20
  // = 115, which puts the bullet's centre at 120.
  bullet->setX(actor->getXCenter() - bullet->getWidth() * 0.5 + std::cos(r) * _Offset);
  bullet->setY(actor->getYCenter() - bullet->getHeight() * 0.5 + std::sin(r) * _Offset);
  bullet->setVelocity(_FireDirection, _BulletSpeed);
  bullet->setActorValue(CREATOR, runtime::Dynamic(actor));
  // A bullet that has left the screen hits nothing more: it goes back to the
  // engine's recycled actors rather than flying on for ever.
  bullet->killSelfAfterLeavingScreen();
}

bool Design_1_1_FireBullet::tooManyAlive() {
  _BulletsAlive = 0;
  const runtime::Dynamic self(actor);
  const runtime::Dynamic bullets = getActorsOfType(_BulletType);
  if (!bullets.isArray()) return false;
  for (const runtime::Dynamic& entry : bullets.asArray().items) {
    const auto bullet =
        entry.isObject() ? std::dynamic_pointer_cast<quorvel::models::Actor>(entry.asObject()) : nullptr;
    // Dead and recycled bullets may still be listed, and would block new shots if they were
    // counted.
    if (!bullet || bullet->core.dead || bullet->recycled) continue;
    if (!(bullet->getActorValue(CREATOR) == self)) continue;
    _BulletsAlive += 1;
    // Counting stops at the maximum, so with a maximum of 3 and five bullets alive _BulletsAlive
    // reads 3.
    if (_BulletsAlive >= _MaximumBulletsAlive) return true;
  }
  return false;
}

void Design_1_1_FireBullet::findDirection() {
  if (_DirectionMode == "Based on Animations") {
    // Markers are searched for anywhere in the name, in the order up, down, left, right, and the
    // first hit decides. Up is -90 because y grows downwards.
    const std::string current = actor->getAnimation();
    const std::pair<const std::string*, double> markers[] = {
        {&_UpAnimations, -90}, {&_DownAnimations, 90}, {&_LeftAnimations, 180}, {&_RightAnimations, 0}};
    // An empty marker never matches, although every name contains it.
    for (const auto& [marker, degrees] : markers)
      if (!marker->empty() && current.find(*marker) != std::string::npos) {
        _FireDirection = degrees;
        return;
      }
  } else if (_DirectionMode == "Absolute") {
    _FireDirection = _Direction;
  } else if (_DirectionMode == "Relative") {
    // The actor's angle is in radians and "Direction" in degrees: a quarter turn with a direction
    // of 10 gives 100.
    _FireDirection = actor->getAngle() * DEGREES_PER_RADIAN + _Direction;
  }
}

}  // namespace scripts::behaviours
