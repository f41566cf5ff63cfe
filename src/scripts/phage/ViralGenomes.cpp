/*
 * Drives a genome from its entry to its removal, with one body for all kinds and the differences
 * read from a table row. init sets the look and hooks up a collision listener, two periodic tasks
 * and three update listeners. The update listeners bring the genome towards the centre and raise
 * _InRegion, which the wandering and part-building tasks wait for. A touch by the matching player
 * actor shows the cut and schedules the removal.
 */
#include "scripts/phage/ViralGenomes.h"

#include <cmath>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "scripts/common/ActorEventsFamily.h"
#include "scripts/common/Collisions.h"
#include "scripts/common/GameAttributes.h"
#include "scripts/common/ScreenCentre.h"

namespace scripts::phage {

using quorvel::models::Actor;
using runtime::Args;
using runtime::Dynamic;

namespace {

double squared(double v) { return std::pow(v, 2); }

// Strictly inside: a point exactly on the circle counts as outside. Comparing squares spares a
// square root.
bool withinOfCentre(double x, double y, double radius) { return squaredFromCentre(x, y) < squared(radius); }

bool centreWithin(Actor& actor, double radius) {
  return withinOfCentre(actor.getXCenter(), actor.getYCenter(), radius);
}

}  // namespace

ViralGenome::ViralGenome(int typeId) : kind_(memberRow(genomeKinds, typeId)) {}

void ViralGenome::init() {
  addToAttribute("Actors on Stage", 1);
  if (kind_.colours > 0) {
    // Drawn from 1, so colour n uses looks[n - 1] here and cuts[n - 1] in onCollision.
    _Colorr = randomInt(1, kind_.colours);
    for (int colour = 1; colour <= kind_.colours; ++colour)
      if (_Colorr == colour) actor->setAnimation(kind_.looks[colour - 1]);
  }
  _Region0 = getLastCreatedRegion();
  _InRegion = false;
  actor->growTo(SCALE, SCALE, 0, Dynamic(kit::Linear::easeNone()));
  turnByQuarter();

  addCollisionListener(
      actor, collisionListener(
                 *this, [](ViralGenome& self, const quorvel::models::actor::Collision& c) { self.onCollision(c); }));
  runPeriodically(WANDER_MS, bound(*this, [](ViralGenome& self, Args) { self.wander(); }), actor);
  runPeriodically(kind_.partsPeriodMs, bound(*this, [](ViralGenome& self, Args) { self.buildPart(); }), actor);
  const Dynamic approach = bound(*this, [](ViralGenome& self, Args) { self.approach(); });
  const Dynamic centreLine = bound(*this, [](ViralGenome& self, Args) { self.followCentreLine(); });
  const Dynamic regionCheck = bound(*this, [](ViralGenome& self, Args) { self.checkRegion(); });
  // With the check first, it sees the position before this step's drift; in the other order, the
  // position after it.
  if (kind_.regionCheckFirst) {
    addWhenUpdatedListener(nullptr, regionCheck);
    addWhenUpdatedListener(nullptr, centreLine);
    addWhenUpdatedListener(nullptr, approach);
  } else {
    addWhenUpdatedListener(nullptr, approach);
    addWhenUpdatedListener(nullptr, centreLine);
    addWhenUpdatedListener(nullptr, regionCheck);
  }
}

void ViralGenome::turnByQuarter() { scripts::turnByQuarter(*actor); }

// Towards the middle column; upwards from below the middle row, downwards
// otherwise (the middle row included).
void ViralGenome::approach() {
  Actor& a = *actor;
  const double x = a.getXCenter(), y = a.getYCenter();
  // Still runs once the genome is in region, so a wanderer whose centre gets 173 pixels out is
  // pushed back.
  if (withinOfCentre(x, y, APPROACH_RADIUS)) return;
  const double stepY = y > screenCentreY() ? -2 : 2;
  if (x > screenCentreX()) {
    a.setX(a.getX() - 2);
    a.setY(a.getY() + stepY);
  } else if (a.getXCenter() < screenCentreX()) {
    a.setX(a.getX() + 2);
    a.setY(a.getY() + stepY);
  }
}

// A centre exactly on the middle column, which the approach leaves alone.
void ViralGenome::followCentreLine() {
  Actor& a = *actor;
  if (centreWithin(a, APPROACH_RADIUS)) return;
  if (a.getXCenter() != screenCentreX()) return;
  a.setY(a.getY() + (a.getYCenter() > screenCentreY() ? -1 : 1));
}

// All four corners of the frame, each read afresh; the first outside ends it.
void ViralGenome::checkRegion() {
  Actor& a = *actor;
  const auto cornerIn = [](double x, double y) { return withinOfCentre(x, y, REGION_RADIUS); };
  // The centre stops drifting within 173 pixels, so a frame centred on it with a half diagonal of
  // 32 pixels or less fits within 205 by then.
  if (!cornerIn(a.getX(), a.getY())) return;
  if (!cornerIn(a.getX(), a.getY() + a.getHeight())) return;
  if (!cornerIn(a.getX() + a.getWidth(), a.getY())) return;
  if (!cornerIn(a.getX() + a.getWidth(), a.getY() + a.getHeight())) return;
  _InRegion = true;
}

void ViralGenome::wander() {
  if (!_InRegion) return;
  // Draws 1 to 8, giving 45 to 360 degrees in steps of 45; 360 points the same way as 0.
  actor->setVelocity(45 * randomInt(1, 8), WANDER_SPEED);
}

void ViralGenome::buildPart() {
  if (!_InRegion || attributeHolds("Win")) return;
  const auto create = [this](int type) {
    createRecycledActor(getActorType(type), actor->getXCenter(), actor->getYCenter(), BACK);
  };
  if (kind_.typeId == PROTEIN_TYPE_OWNER && attributeNumber("Phase") > 3) {
    _Switcher = randomInt(0, 4);
    // A 0 builds the protein and returns before the counter moves, so the part that was due is
    // only put off to a later build.
    if (_Switcher == 0) {
      create(PROTEIN_TYPE);
      return;
    }
  }
  // A counter that is negative or fractional matches no part, and still
  // moves on.
  for (int part = 0; part < static_cast<int>(PART_TYPES.size()); ++part)
    if (std::fmod(attributeNumber("Counter Variable"), 3) == part) create(PART_TYPES[part]);
  // The counter is a game attribute shared by the genomes, so the sequence runs across them: at 4
  // the remainder is 1 and a tail (19) is built, then the next builder finds 5 and makes fibres
  // (13).
  addToAttribute("Counter Variable", 1);
}

void ViralGenome::onCollision(const quorvel::models::actor::Collision& collision) {
  auto other = otherActorOf(collision);
  if (!other || !isOfType(*other, kind_.playerType)) return;
  if (kind_.colours == 0) {
    actor->setAnimation(kind_.cuts[0]);
  } else {
    // Should _Colorr match no colour, the table decides between the last cut and leaving the
    // animation as it is; the removal is scheduled either way.
    bool shown = false;
    for (int colour = 1; colour <= kind_.colours && !shown; ++colour)
      if (_Colorr == colour) {
        actor->setAnimation(kind_.cuts[colour - 1]);
        shown = true;
      }
    if (!shown && kind_.lastCutForOtherColours) actor->setAnimation(kind_.cuts[kind_.colours - 1]);
  }
  // Every touch schedules one; the first to run recycles the actor, which
  // ends the others unrun.
  runLater(kind_.removalDelayMs, bound(*this, [](ViralGenome& self, Args) { self.remove(); }), actor);
}

void ViralGenome::remove() {
  if (kind_.uncount == Uncount::beforeRecycling) addToAttribute("Actors on Stage", -1);
  recycleActor(actor);
  if (kind_.uncount == Uncount::afterRecycling) addToAttribute("Actors on Stage", -1);
}

void registerViralGenomes() { registerFamily<ViralGenome, genomeKinds>(); }

}  // namespace scripts::phage
