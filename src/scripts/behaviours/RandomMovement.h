// Random movement: the actor walks up, down, left or right at "Speed",
// showing the animation of that name ("up", "down", "left", "right"); it
// draws a new direction at its own period, fixed at start between 6 and
// just under 13 seconds, and early when a collision has left it where it
// was 200 ms later. It may fire projectiles (actor type 47) in its
// walking direction every "Fire Every" seconds, starting 1 to 7 seconds
// in.
//
// The timed tasks follow their actor's life, not the behaviour's enabled
// flag: disabling the behaviour stops only the collision handling. A
// fresh actor stands still until its first direction is drawn.
//
// Depends on: the script API (timed tasks, random numbers, actor types,
// collisions). Does not: remove the projectiles it fires.
#pragma once

#include <string>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_24_24_RandomMovement : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_24_24_RandomMovement)
 public:
  static constexpr int PROJECTILE_TYPE = 47;
  static constexpr double MOTION_MS = 60;
  static constexpr double UNSTICK_MS = 200;

  double _RandomNumber = 0;
  std::string _MoveDir;
  double _Speed = 7;
  double _RecordedXCoor = 0;
  double _RecordedYCoor = 0;
  bool _Collided = false;
  bool _FireProjectiles = false;
  double _FireEvery = 5;
  double _ProjectileSpeed = 14;

  void init() override;

 private:
  // A new direction into _RandomNumber and _MoveDir.
  void drawDirection();
  void walk();
  void fire();
  void collided();
  void unstick();
};

}  // namespace scripts::behaviours
