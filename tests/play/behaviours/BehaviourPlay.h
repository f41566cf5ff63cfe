// What the behaviour play tests share: "Phase 2-1" held quiet (no phages
// let in, the spacer array taken off), and a new actor of a type that
// carries one behaviour of the game's behaviour file, attached as the game
// data attaches behaviours (scratch content: the built data stays as it
// is on disk). Inline, since each play test file is its own build unit.
#pragma once

#include <memory>
#include <string>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "play/support/PlayGame.h"
#include "scripts/AttachBehavior.h"

namespace play::behaviours {

inline constexpr int LEVEL = 9;
// Carriers: actor types that no scene of "Phase 2-1" holds and whose own
// scripts do nothing: the speaker (240 by 240, simple physics, colliding
// with nothing, animations "Speech 1" to "Speech 6") and the projectile
// (12 by 12, a body in the Actors group).
inline constexpr int SPEAKER = 188;
inline constexpr int PROJECTILE = 47;

using scripts_testing::attachToType;

// The level without its own movers: the spawn tick lets nothing in at the
// cap of 16, and the spacer array (actor 20) is gone.
inline void quietLevel(PlayGame& game) {
  game.engine().setGameAttribute("Actors on Stage", runtime::Dynamic(16));
  quorvel::api::ScriptActors::recycleActor(game.actor(20));
}

// A new actor of the type on the front layer, its top-left corner at
// (x, y). The level does not load the carriers' pictures (which give them
// their size), so their atlas is loaded first, as a scene showing them
// would have it loaded.
inline ActorPtr createActor(int typeId, double x, double y) {
  using quorvel::api::ScriptActors;
  const auto type = ScriptActors::getActorType(typeId);
  const auto sprite = type ? quorvel::io::Data::get()->resources.get(type->spriteID) : nullptr;
  if (sprite) quorvel::io::Data::get()->loadAtlas(sprite->atlasID);
  return ScriptActors::createRecycledActor(type, x, y, ScriptActors::FRONT);
}

// The script of the actor's behaviour of that name, or null.
template <class T>
std::shared_ptr<T> scriptOf(const ActorPtr& actor, const std::string& behaviourName) {
  if (!actor || !actor->scripting.behaviors) return nullptr;
  for (const auto& b : actor->scripting.behaviors->list())
    if (b->name == behaviourName) return std::dynamic_pointer_cast<T>(b->script);
  return nullptr;
}

}  // namespace play::behaviours
