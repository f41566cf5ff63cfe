// Firing bullets: while the mouse button or the fire control is held (or
// once a message asks), the actor fires a bullet of "Bullet Type" from its
// centre, "Offset" pixels out along the fire direction, at "Bullet Speed".
// A shot is refused while too many of the actor's own bullets are alive
// (when limited), during the pause of 1 / "Rate Of Fire" seconds after a
// shot, and once the ammunition is spent (when counted); a refused request
// is used up all the same. The direction is fixed ("Absolute"), the
// actor's angle plus "Direction" ("Relative"), or found from the current
// animation's name ("Based on Animations"); otherwise the last one stays.
//
// Each bullet carries its firer as the actor value "FireBullet_Creator",
// which tells this actor's bullets from other firers' of the same type.
//
// Depends on: the script API (input, actor types, timed tasks, listeners).
// Does not: remove the bullets it fires.
#pragma once

#include <string>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_1_1_FireBullet : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_1_1_FireBullet)
 public:
  static constexpr const char* CREATOR = "FireBullet_Creator";

  std::string _DirectionMode;
  double _BulletSpeed = 50;
  ActorTypeArg _BulletType;
  double _Direction = 0;
  double _Offset = 0;
  runtime::Dynamic _FireControl;
  double _FireDirection = 0;
  bool _UseControls = true;
  bool _UsetheMouse = true;
  bool _LimitBulletsAlive = false;
  double _MaximumBulletsAlive = 1;
  double _BulletsAlive = 0;
  bool _Fire = false;
  bool _Wait = false;
  double _RateOfFire = 3;
  double _MaximumAmmunition = 5;
  double _CurrentAmmunition = 5;
  bool _UseAmmunition = false;
  std::string _UpAnimations;
  std::string _DownAnimations;
  std::string _LeftAnimations;
  std::string _RightAnimations;

  void init() override;

  // Messages from other scripts.
  void _customEvent_FireBullet() { _Fire = true; }
  void _customEvent_Reload() { _CurrentAmmunition = _MaximumAmmunition; }

 private:
  void step();
  // Whether this actor has its maximum of bullets alive (counted into
  // _BulletsAlive up to that point).
  bool tooManyAlive();
  void findDirection();
};

}  // namespace scripts::behaviours
