// The interface actors: each places itself in a corner of the screen when
// it is made. The mute button (type 237) pauses and resumes the music on
// channel 0 when clicked, the full-screen button (type 235) switches the
// window's mode when the control "F" is released (its animation names what
// the next release does, from the moment it is made), and the genome count
// holder (type 242) is a hidden number at the top right for the scene and
// other scripts to read by name.
//
// Depends on: the script API (game attributes, sound channels, screen and
// full screen, listeners). Does not: keep the mute or full-screen
// state itself ("Muted" is a game attribute, the mode is the engine's).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::actors {

// Shrinks the actor at once, then sets its left and top edges.
void placeInCorner(quorvel::api::GameActorScript& script, double scale, double left, double top);

class ActorEvents_242 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_242)
 public:
  double _ViralGenomeCount = 0;

  void init() override;
};

class ActorEvents_237 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_237)
 public:
  void init() override;
};

class ActorEvents_235 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_235)
 public:
  void init() override;
};

}  // namespace scripts::actors
