/*
 * Turns a per-step direction, _MoveX and _MoveY, into the actor's velocity and then picks an
 * animation from that velocity. The direction comes from the held controls or from the message
 * methods, which write the same two fields between updates. Each update consumes the direction and
 * clears it, and the animation is chosen last because it reads back the velocity just set.
 */
#include "scripts/behaviours/EightWayMovement.h"

#include <cmath>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/NameValues.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_7_7_8WayMovement, quorvel::api::GameActorScript) {
  using S = Design_7_7_8WayMovement;
  c.attribute("Down Control", &S::_DownControl)
      .actorEntry()
      .attribute("Left Control", &S::_LeftControl)
      .attribute("Right Control", &S::_RightControl)
      .attribute("Move X", &S::_MoveX)
      .attribute("Move Y", &S::_MoveY)
      .attribute("Normalize Diagonal Speed", &S::_NormalizeDiagonalSpeed)
      .attribute("Sqrt2", &S::_Sqrt2)
      .attribute("Stop Turning While Moving", &S::_StopTurningWhileMoving)
      .attribute("Use Controls", &S::_UseControls)
      .attribute("Speed", &S::_Speed)
      .attribute("Use Animations", &S::_UseAnimations)
      .attribute("Up Animation (Idle)", &S::_UpAnimationIdle)
      .attribute("Up Animation", &S::_UpAnimation)
      .attribute("Down Animation (Idle)", &S::_DownAnimationIdle)
      .attribute("Down Animation", &S::_DownAnimation)
      .attribute("Left Animation (Idle)", &S::_LeftAnimationIdle)
      .attribute("Left Animation", &S::_LeftAnimation)
      .attribute("Right Animation (Idle)", &S::_RightAnimationIdle)
      .attribute("Right Animation", &S::_RightAnimation)
      .attribute("Prefer Vertical Animtations", &S::_PreferVerticalAnimtations)
      .attribute("Up Control", &S::_UpControl);
  c.method("_customEvent_MoveUp", &S::_customEvent_MoveUp)
      .method("_customEvent_MoveDown", &S::_customEvent_MoveDown)
      .method("_customEvent_MoveLeft", &S::_customEvent_MoveLeft)
      .method("_customEvent_MoveRight", &S::_customEvent_MoveRight);
}

void Design_7_7_8WayMovement::init() {
  // Whatever the game data gave: a divisor of 0 would send a diagonal
  // mover off at an infinite speed.
  _Sqrt2 = std::sqrt(2.0);
  addWhenUpdatedListener(nullptr, bound(*this, [](Design_7_7_8WayMovement& self, runtime::Args) { self.move(); }));
}

void Design_7_7_8WayMovement::move() {
  if (_UseControls) {
    const auto held = [](const runtime::Dynamic& control) { return isKeyDown(nameText(control)) ? 1.0 : 0.0; };
    // Opposite controls held together cancel out: 1 - 1 gives 0 on that axis. These assignments
    // also overwrite anything a message stored, so messages count only while the controls are off.
    _MoveX = held(_RightControl) - held(_LeftControl);
    _MoveY = held(_DownControl) - held(_UpControl);
  }
  if (_NormalizeDiagonalSpeed && _MoveX != 0 && _MoveY != 0) {
    // At speed 30 each axis gets about 21.2, and the two together make 30 again. Without the
    // division the diagonal speed would be about 42.4.
    actor->setXVelocity(_MoveX * _Speed / _Sqrt2);
    actor->setYVelocity(_Speed * _MoveY / _Sqrt2);
  } else {
    actor->setXVelocity(_MoveX * _Speed);
    actor->setYVelocity(_Speed * _MoveY);
  }
  // Spin is cancelled only in a step with a movement request; a standing actor keeps its angular
  // velocity.
  if (_StopTurningWhileMoving && (_MoveX != 0 || _MoveY != 0)) actor->setAngularVelocity(0);
  // Clearing matters for messages, which set a direction once; left in place, a single message
  // would keep the actor moving.
  _MoveX = 0;
  _MoveY = 0;
  if (_UseAnimations) showAnimation();
}

void Design_7_7_8WayMovement::showAnimation() {
  const double vx = actor->getXVelocity();
  const double vy = actor->getYVelocity();
  if (vx == 0 && vy == 0) {
    // The last direction is not stored anywhere: it is recovered from the moving animation still
    // showing. The pairs are tried in order, so if two directions share a moving animation, the
    // earlier pair's idle one is used.
    const std::string current = actor->getAnimation();
    const runtime::Dynamic* pairs[][2] = {{&_UpAnimation, &_UpAnimationIdle},
                                          {&_DownAnimation, &_DownAnimationIdle},
                                          {&_LeftAnimation, &_LeftAnimationIdle},
                                          {&_RightAnimation, &_RightAnimationIdle}};
    for (const auto& [moving, idle] : pairs)
      if (isNamed(current, *moving)) {
        actor->setAnimation(nameText(*idle));
        return;
      }
    // No moving animation is showing, for instance because the idle one was set in an earlier
    // step, so the current one stays.
    return;
  }
  // On a diagonal the horizontal animation wins unless the vertical one is preferred: vx 21 and vy
  // -21 show right by default, up with the preference.
  if (vy < 0 && (vx == 0 || _PreferVerticalAnimtations))
    actor->setAnimation(nameText(_UpAnimation));
  else if (vy > 0 && (vx == 0 || _PreferVerticalAnimtations))
    actor->setAnimation(nameText(_DownAnimation));
  else if (vx < 0)
    actor->setAnimation(nameText(_LeftAnimation));
  else if (vx > 0)
    actor->setAnimation(nameText(_RightAnimation));
}

}  // namespace scripts::behaviours
