// The actor types whose script declares nothing of its own: pictures,
// selectors, lights, the banners. Their classes exist because the game
// data names them as the scripts of their types; `init` does nothing,
// except that the two banners (the level's win banner and the last
// scene's) play the fanfare as they come on stage, each time an actor of
// theirs is created or taken from the pool.
//
// Depends on: the script API (sounds). Does not: register listeners or use
// its actor.
#pragma once

#include <array>

#include "com/quorvel/api/GameScripts.h"

namespace scripts::actors {

struct PlainActor {
  int typeId;
  bool playsFanfare;
};

inline constexpr std::array<PlainActor, 29> plainActors{{
    {163, false}, {167, false}, {169, false}, {172, false}, {174, false}, {176, false}, {178, false}, {180, false},
    {182, false}, {184, false}, {186, false}, {188, false}, {190, false}, {192, false}, {201, true},  {204, true},
    {206, false}, {208, false}, {210, false}, {214, false}, {216, false}, {221, false}, {224, false}, {226, false},
    {228, false}, {232, false}, {240, false}, {244, false}, {252, false},
}};

class ActorWithoutEvents : public quorvel::api::GameActorScript {
 public:
  static constexpr int FANFARE_SOUND = 203;

  explicit ActorWithoutEvents(int typeId);
  void init() override;

 private:
  bool playsFanfare_;
};

void registerActorsWithoutEvents();

}  // namespace scripts::actors
