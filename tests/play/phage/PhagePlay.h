// What the phage play tests share: a level cleared for watching one genome
// (no spawn ticks, no spacer array), a genome or a part set down on
// purpose, and the genome's own script.
#pragma once

#include <memory>

#include "play/support/PlayGame.h"

namespace scripts::phage {
class ViralGenome;
}

namespace play::phage {

// Stops the level letting anything in (the spawn tick waits while
// "Actors on Stage" is at the cap; the count is otherwise left to the
// scripts) and takes the spacer array off, which would shove what it passes.
void clearTheStage(PlayGame& game);

// A recycled actor of the type with its top-left corner at (x, y), on the
// back layer, as the level and the genomes create them.
ActorPtr setDown(int typeId, double x, double y);

// The viral genome script of the actor, or null.
std::shared_ptr<scripts::phage::ViralGenome> genomeScript(const ActorPtr& genome);

// The direction of the actor's velocity in degrees (0 right, 90 down),
// and its speed in the units of setVelocity.
double headingDegrees(const ActorPtr& actor);
double speed(const ActorPtr& actor);

double distanceFromCentre(const ActorPtr& actor);

}  // namespace play::phage
