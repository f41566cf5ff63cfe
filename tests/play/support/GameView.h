// GameView: what anyone watching the running game can read off it, without
// a test framework: the loaded scene, whether a transition runs, the game
// attributes and the live actors. The play harness, the automatic player and
// the benchmarks that replay its play all read the game through it.
//
// Depends on: the engine and its actor model. Does not: change the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace quorvel::models {
class Actor;
}

namespace play {

using ActorPtr = std::shared_ptr<quorvel::models::Actor>;

namespace view {

// Whether the engine has started.
bool running();
// The loaded scene's id, or -1 between scenes (and before the engine).
int sceneId();
bool transitioning();
// A missing attribute (or no engine yet) reads as null.
runtime::Dynamic attribute(const std::string& name);
// The actor of that instance id in the scene, or null.
ActorPtr actor(int id);
// Actors of the type alive in the scene (not recycled, not killed), in id order.
std::vector<ActorPtr> actorsOfType(int typeId);
// Every live actor of the scene, in id order.
std::vector<ActorPtr> liveActors();
// A hash of where every live actor is and how it is turned (its id, type,
// exact position and angle), to tell at once whether two plays stayed the
// same to the last bit.
uint64_t placesHash();

}  // namespace view
}  // namespace play
