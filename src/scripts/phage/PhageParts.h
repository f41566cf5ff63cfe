// The phage parts and the phage they make: the genomes build heads (15),
// tails (19) and tail fibres (13) in turn. A tail touching a head joins
// with it into a partial phage (23), a partial phage touching fibres into
// an assembled phage (3), which sets off in one of eight directions and is
// what escapes from the cell. Each counts itself in "Actors on Stage" and
// shrinks to two thirds as it comes on stage; a join takes the two it
// removes off the count. The parts (not the assembled phage) are kept
// inside the circle of radius 201 about the screen centre, a pixel back on
// each axis per step for each corner of a fixed 40 by 46 box that is out,
// and set back inside when shoved through it. A part that has not joined
// within 10 s leaves the stage, and the count.
//
// Depends on: the script API (game attributes, actors, listeners). Does
// not: react to the escape (the level scenes do).
#pragma once

#include <array>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::phage {

struct PartKind {
  int typeId;
  int partnerType;  // the part whose touch joins this one with it; 0: none
  int resultType;   // what the join makes
};

inline constexpr std::array<PartKind, 4> partKinds{{
    {15, 0, 0},    // head
    {19, 15, 23},  // tail: joins a head into a partial phage
    {13, 0, 0},    // tail fibres
    {23, 13, 3},   // partial phage: joins fibres into a phage
}};

class PhagePart : public quorvel::api::GameActorScript {
 public:
  static constexpr double SCALE = 0.666;
  static constexpr double CIRCLE_RADIUS = 201;
  static constexpr double BOX_WIDTH = 40;
  static constexpr double BOX_HEIGHT = 46;
  static constexpr double LOOSE_MS = 10000;  // how long a part waits to join

  explicit PhagePart(int typeId);

  double _16 = 0;

  void init() override;

  template <class Self>
  static void declare(quorvel::behavior::ScriptBuilder<Self>& c) {
    c.attribute("1-6", &PhagePart::_16);
  }

 private:
  void confine();
  void onCollision(const quorvel::models::actor::Collision& collision);
  void leaveUnjoined(int life);

  const PartKind& kind_;
  int timesOnStage_ = 0;  // times on stage: a wait from an earlier time does not count
};

// The assembled phage (actor type 3).
class ActorEvents_3 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_3)
 public:
  static constexpr double SCALE = 0.666;
  static constexpr double SPEED = 7;

  double _Time = 0;
  double _Random = 0;  // the direction drawn by init, in eighths of a turn

  void init() override;
};

void registerPhageParts();

}  // namespace scripts::phage
