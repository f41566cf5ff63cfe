#include "scripts/actors/SteeredActors.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/api/ScriptInput.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/ActorEventsFamily.h"
#include "scripts/common/Angles.h"
#include "scripts/common/GameAttributes.h"
#include "scripts/common/ScreenCentre.h"

namespace scripts::actors {

using quorvel::api::GameActorScript;
using quorvel::api::ScriptInput;
using quorvel::api::ScriptScenes;
using quorvel::api::ScriptScreen;

namespace {

// In the order the controls are read: a later one held overrides an
// earlier one, in motion and facing alike.
struct Heading {
  const char* control;
  double direction;  // degrees for setVelocity: 0 right, 90 down
  double facing;     // degrees from the unturned (upward) image
};
constexpr std::array<Heading, 4> headings{{
    {"up", -90, 0},
    {"down", 90, 180},
    {"left", 180, -90},
    {"right", 0, 90},
}};

// The points tested against the circle, from the rounded top-left corner
// and the actor's height: the right-hand ones lie the height to the right,
// the lower-left one a fixed 69 pixels down (for the 69-pixel defender,
// its four corners). A point on or beyond the circle moves the actor a
// pixel back on each axis.
struct Corner {
  double (*px)(double x, double height);
  double (*py)(double y, double height);
  int moveX, moveY;
};
constexpr std::array<Corner, 4> corners{{
    {[](double x, double) { return x; }, [](double y, double) { return y; }, +1, +1},              // upper left
    {[](double x, double) { return x; }, [](double y, double) { return y + 69; }, +1, -1},         // lower left
    {[](double x, double h) { return x + h; }, [](double y, double) { return y; }, -1, +1},        // upper right
    {[](double x, double h) { return x + h; }, [](double y, double h) { return y + h; }, -1, -1},  // lower right
}};

void steer(GameActorScript& self) {
  auto& actor = *self.actor;
  if (attributeHolds("Move Check"))
    for (const Heading& h : headings)
      if (ScriptInput::isKeyDown(h.control)) {
        actor.setVelocity(h.direction, SteeredActor::SPEED);
        actor.setAngle(h.facing * RADIANS_PER_DEGREE);
      }
  for (const Heading& h : headings)
    if (ScriptInput::isKeyReleased(h.control)) {
      actor.setVelocity(h.direction, 0);
      ScriptScenes::setGameAttribute("Move Check", runtime::Dynamic(true));
    }
}

void confine(GameActorScript& self) {
  auto& actor = *self.actor;
  // Pushed or pulled wholly through the wall, it is set back inside first.
  setBackInsideCircle(actor, actor.getHeight(), actor.getHeight(), SteeredActor::CIRCLE_RADIUS);
  constexpr double limit = SteeredActor::CIRCLE_RADIUS * SteeredActor::CIRCLE_RADIUS;
  // Each corner sees where the ones before it left the actor.
  for (const Corner& c : corners) {
    const double cx = ScriptScreen::getScreenWidth() * 0.5;
    const double cy = ScriptScreen::getScreenHeight() * 0.5;
    const double h = actor.getHeight();
    const double px = c.px(actor.getX(), h);
    const double py = c.py(actor.getY(), h);
    if ((cy - py) * (cy - py) + (cx - px) * (cx - px) >= limit) {
      actor.setX(actor.getX() + c.moveX);
      actor.setY(actor.getY() + c.moveY);
    }
  }
}

}  // namespace

void addSteering(GameActorScript& script) {
  script.addWhenUpdatedListener(nullptr, bound(script, [](GameActorScript& self, runtime::Args) { steer(self); }));
}

void addConfinement(GameActorScript& script) {
  script.addWhenUpdatedListener(nullptr, bound(script, [](GameActorScript& self, runtime::Args) { confine(self); }));
}

void SteeredActor::init() {
  setGameAttribute("Counter Variable", runtime::Dynamic(0));
  addSteering(*this);
  addConfinement(*this);
}

void registerSteeredActors() { registerFamily<SteeredActor, steeredActors>(); }

}  // namespace scripts::actors
