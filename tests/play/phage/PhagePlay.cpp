/*
 * Shared helpers for the phage tests: they quiet a level, put single actors into it, then read
 * motion and script state straight from the actor without stepping the game.
 */
#include "play/phage/PhagePlay.h"

#include <cmath>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "scripts/phage/ViralGenomes.h"

namespace play::phage {

using quorvel::api::ScriptActors;

// A count of 100 is past the 16 at which levels stop spawning, though "Phase 4-2" spawns
// regardless.
void clearTheStage(PlayGame& game) {
  game.engine().setGameAttribute("Actors on Stage", runtime::Dynamic(100));
  if (auto spacer = game.actor(20)) ScriptActors::recycleActor(spacer);
}

ActorPtr setDown(int typeId, double x, double y) {
  return ScriptActors::createRecycledActor(ScriptActors::getActorType(typeId), x, y, ScriptActors::BACK);
}

// Null when the actor is missing, has no behaviours or carries no genome script.
std::shared_ptr<scripts::phage::ViralGenome> genomeScript(const ActorPtr& genome) {
  if (!genome || !genome->scripting.behaviors) return nullptr;
  for (const auto& script : genome->scripting.behaviors->scripts())
    if (auto found = std::dynamic_pointer_cast<scripts::phage::ViralGenome>(script)) return found;
  return nullptr;
}

// An actor at rest also gives 0, so check speed first; velocity (-7, 7) gives 135.
double headingDegrees(const ActorPtr& actor) {
  return std::atan2(actor->getYVelocity(), actor->getXVelocity()) * 180 / M_PI;
}

double speed(const ActorPtr& actor) { return std::hypot(actor->getXVelocity(), actor->getYVelocity()); }

double distanceFromCentre(const ActorPtr& actor) {
  return std::hypot(actor->getXCenter() - 512, actor->getYCenter() - 260);
}

}  // namespace play::phage
