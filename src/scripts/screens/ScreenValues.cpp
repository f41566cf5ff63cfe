/*
 * Carries out a row's values as engine calls: an actor is looked up, then hidden, grown and
 * positioned, with the easing choice turned into the function the growth call takes.
 */
#include "scripts/screens/ScreenValues.h"

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"

namespace scripts::screens {

runtime::Dynamic easingValue(Easing easing) {
  switch (easing) {
    case Easing::quadOut: return runtime::Dynamic(kit::Quad::easeOut());
    case Easing::quadInOut: return runtime::Dynamic(kit::Quad::easeInOut());
    case Easing::linear: break;
  }
  return runtime::Dynamic(kit::Linear::easeNone());
}

// On a screen 640 wide, an actor 100 wide lands at 320 - 50 = 270 with the default fractions, and
// at 640 - 100 - 20 = 520 with fractions of 1 and an offset of 20.
void place(const ActorPlacement& placement) {
  auto actor = quorvel::api::ScriptActors::getActor(placement.actor);
  if (!actor) return;
  if (placement.hide) actor->disableActorDrawing();
  if (const auto& g = placement.growth) actor->growTo(g->scale, g->scale, g->seconds, easingValue(g->easing));
  // The frame's width: a scale set just now does not change it.
  actor->setX(quorvel::api::ScriptScreen::getScreenWidth() * placement.screenFraction -
              actor->getWidth() * placement.widthFactor - placement.offset);
}

}  // namespace scripts::screens
