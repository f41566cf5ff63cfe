// The player's steered actors of levels 2-1 to 3-3 (one actor type per
// level, since the phages and the level scenes key their reactions on it).
// The four direction controls move the actor at a fixed speed in one of
// four directions, facing its way; letting go of any of them stops it (a
// control still held moves it again from the next step) and lifts a
// "Move Check" that a scene or another script set false. The actor is
// kept inside the circle of radius 198 about the screen's centre by
// nudging it back a pixel on each axis per step and corner.
//
// The steering and the confinement are their own listeners, which the
// late levels' player actor runs beside a reaction of its own.
//
// Depends on: the script API (controls, game attributes, screen,
// listeners). Does not: react to collisions.
#pragma once

#include <array>

#include "com/quorvel/api/GameScripts.h"

namespace scripts::actors {

struct SteeredActorType {
  int typeId;
};

inline constexpr std::array<SteeredActorType, 7> steeredActors{{{40}, {42}, {44}, {46}, {136}, {138}, {140}}};

class SteeredActor : public quorvel::api::GameActorScript {
 public:
  static constexpr double SPEED = 20;
  static constexpr double CIRCLE_RADIUS = 198;

  void init() override;
};

// The listeners on the script's own actor, steering first.
void addSteering(quorvel::api::GameActorScript& script);
void addConfinement(quorvel::api::GameActorScript& script);

void registerSteeredActors();

}  // namespace scripts::actors
