#include "scripts/phage/PhageParts.h"

#include <cmath>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "runtime/ClassBuilder.h"
#include "scripts/common/ActorEventsFamily.h"
#include "scripts/common/Angles.h"
#include "scripts/common/Collisions.h"
#include "scripts/common/GameAttributes.h"
#include "scripts/common/ScreenCentre.h"

namespace scripts::phage {

using quorvel::api::ScriptScreen;
using quorvel::models::Actor;
using runtime::Args;
using runtime::Dynamic;

namespace {

// The corners of the fixed box tested against the circle, from the rounded
// top-left corner, and the pixel each moves the part back by when out.
struct BoxCorner {
  double offsetX, offsetY;
  int moveX, moveY;
};
constexpr std::array<BoxCorner, 4> boxCorners{{
    {0, 0, +1, +1},                                         // upper left
    {0, PhagePart::BOX_HEIGHT, +1, -1},                     // lower left
    {PhagePart::BOX_WIDTH, 0, -1, +1},                      // upper right
    {PhagePart::BOX_WIDTH, PhagePart::BOX_HEIGHT, -1, -1},  // lower right
}};

}  // namespace

PhagePart::PhagePart(int typeId) : kind_(memberRow(partKinds, typeId)) {}

void PhagePart::init() {
  addToAttribute("Actors on Stage", 1);
  actor->growTo(SCALE, SCALE, 0, Dynamic(kit::Linear::easeNone()));
  if (kind_.partnerType != 0)
    addCollisionListener(
        actor, collisionListener(
                   *this, [](PhagePart& self, const quorvel::models::actor::Collision& c) { self.onCollision(c); }));
  addWhenUpdatedListener(nullptr, bound(*this, [](PhagePart& self, Args) { self.confine(); }));
  const int life = ++timesOnStage_;
  runLater(LOOSE_MS, bound(*this, [life](PhagePart& self, Args) { self.leaveUnjoined(life); }), actor);
}

// A part whose partners were built elsewhere, or caught, may never meet one;
// left on stage it would count towards the cap for good, and a stage full of
// such parts lets no genome in again. So it leaves, and comes off the count.
void PhagePart::leaveUnjoined(int life) {
  if (life != timesOnStage_ || !actor->isAlive()) return;
  addToAttribute("Actors on Stage", -1);
  recycleActor(actor);
}

// Each corner sees where the ones before it left the part; a point on the
// circle is out.
void PhagePart::confine() {
  Actor& a = *actor;
  // Shoved wholly through the wall, it is set back inside first.
  setBackInsideCircle(a, BOX_WIDTH, BOX_HEIGHT, CIRCLE_RADIUS);
  for (const BoxCorner& corner : boxCorners) {
    const double cx = ScriptScreen::getScreenWidth() * 0.5;
    const double cy = ScriptScreen::getScreenHeight() * 0.5;
    const double px = a.getX() + corner.offsetX;
    const double py = a.getY() + corner.offsetY;
    if (std::pow(cx - px, 2) + std::pow(cy - py, 2) >= std::pow(CIRCLE_RADIUS, 2)) {
      a.setX(a.getX() + corner.moveX);
      a.setY(a.getY() + corner.moveY);
    }
  }
}

void PhagePart::onCollision(const quorvel::models::actor::Collision& collision) {
  auto other = otherActorOf(collision);
  if (!other || !isOfType(*other, kind_.partnerType)) return;
  // Touching two partners at once joins with one: the second touch, heard
  // in the same step, finds this part or its partner gone.
  if (!actor->isAlive() || !other->isAlive()) return;
  createRecycledActor(getActorType(kind_.resultType), actor->getX(), actor->getY(), BACK);
  addToAttribute("Actors on Stage", -2);
  // The partner is the last actor this one collided with; taken before this
  // one leaves the stage.
  auto partner = actor->getLastCollidedActor();
  recycleActor(actor);
  recycleActor(partner);
}

HELIX_DEFINE_SCRIPT(ActorEvents_3, quorvel::api::GameActorScript) {
  c.attribute("Time", &ActorEvents_3::_Time).attribute("Random", &ActorEvents_3::_Random);
}

// 0 and 8 both point right, so that way is drawn twice as often as the others.
void ActorEvents_3::init() {
  addToAttribute("Actors on Stage", 1);
  actor->growTo(SCALE, SCALE, 0, Dynamic(kit::Linear::easeNone()));
  _Random = randomInt(0, 8);
  actor->setVelocity(_Random * 45, SPEED);
  actor->rotate((_Random * 45 + 90) * RADIANS_PER_DEGREE);
}

void registerPhageParts() {
  registerFamily<PhagePart, partKinds>();
  runtime::registerClasses<ActorEvents_3>();
}

}  // namespace scripts::phage
