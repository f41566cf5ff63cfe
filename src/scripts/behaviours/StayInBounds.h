// Staying in bounds: every step the actor is put back one pixel inside
// the screen when it has crossed an edge, and, while the level's player
// actor is outside the level's region ("Velko in Region" not holding),
// one pixel inside the playfield rectangle (left 480 and top 102 widened
// by the actor's own size, right 1054 and bottom 660 for its far edges).
// The screen clamp runs first.
//
// The left and top tests read the scene position, the right and bottom
// ones the position on the screen; the values written are scene
// positions. Only positions are written: an actor pushing against a bound
// keeps its velocity and is put back each step.
//
// Depends on: the script API (screen size, game attributes, listeners).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_6_6_StayInBounds : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_6_6_StayInBounds)
 public:
  static constexpr double FIELD_LEFT = 480;
  static constexpr double FIELD_TOP = 102;
  static constexpr double FIELD_RIGHT = 1054;
  static constexpr double FIELD_BOTTOM = 660;

  void init() override;

 private:
  void clampToScreen();
  void clampToField();
};

}  // namespace scripts::behaviours
