// The defensive protein (actor type 198) that the late genomes release from
// phase 4 on. A protein
// - counts itself in "Actors on Stage", comes on at two thirds and shrinks
//   to half size, wears one of its four looks at random and turns 45
//   degrees by its quarter of the screen;
// - drifts towards the screen centre, 2 pixels per axis per step (1 pixel
//   on the middle column), while its centre is 156 pixels or more from it;
// - once its whole box lies within 201 pixels of the centre it wanders: a
//   new one of eight directions and a spin every 0.5 s;
// - touching the player's actor (type 81) it locks on: the freeze sound,
//   the player dimmed to half, mouse and arrow steering switched off, and
//   2 s later the steering back, the player's opacity restored and the
//   protein gone; none of it once the level is won;
// - not locked at 5 s after it came, it leaves the stage.
// Either way it takes itself off "Actors on Stage" once: recycling its
// actor drops the tasks still pending (a further release that a repeated
// touch scheduled, or the expiry), and a protein taken from the pool again
// is a new script.
//
// Depends on: the script API (game attributes, actors, sounds, tasks,
// listeners). Does not: set "Drag Check" back (the level scenes do).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/Region.h"  // its attribute declarations convert regions
#include "runtime/Dynamic.h"

namespace scripts::phage {

class ActorEvents_198 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_198)
 public:
  static constexpr int PLAYER_TYPE = 81;
  static constexpr int LOCK_SOUND = 200;
  static constexpr double APPROACH_RADIUS = 156;
  static constexpr double REGION_RADIUS = 201;
  static constexpr double WANDER_MS = 500;
  static constexpr double WANDER_SPEED = 8;
  static constexpr double LIFETIME_MS = 5000;
  static constexpr double LOCK_MS = 2000;
  static constexpr double SCALE_ON_ARRIVAL = 0.666;
  static constexpr double SCALE = 0.5;
  static constexpr double SHRINK_SECONDS = 0.3;
  static constexpr double SPIN_SECONDS = 0.5;
  static constexpr double DIMMED = 0.5;  // the player's opacity while locked
  static constexpr double DIM_SECONDS = 0.5;
  static constexpr double RESTORE_SECONDS = 1;

  bool _InRegion = false;  // its whole box has been within the region
  RegionArg _Region0;      // the last region created when it came; kept, never read
  bool _Engaged = false;   // locked onto the player's actor

  void init() override;

 private:
  void approach();
  void followCentreLine();
  void checkRegion();
  void wander();
  void expire();
  void onCollision(const quorvel::models::actor::Collision& collision);
  void release(const std::weak_ptr<quorvel::models::Actor>& player);
};

}  // namespace scripts::phage
