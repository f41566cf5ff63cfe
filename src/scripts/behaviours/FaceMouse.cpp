/*
 * Steers the actor towards the mouse on each update while two game attributes both hold. The
 * mouse-over listener only sets "Drag Check"; the update listener does the turning and gliding. As
 * the attribute is shared by the whole game, it is not tied to the actor that was touched.
 */
#include "scripts/behaviours/FaceMouse.h"

#include <cmath>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "scripts/common/Angles.h"
#include "scripts/common/GameAttributes.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_2_2_FaceMouse, quorvel::api::GameActorScript) {
  c.attribute("x", "x", &Design_2_2_FaceMouse::x)
      .attribute("y", "y", &Design_2_2_FaceMouse::y)
      .attribute("angle", "angle", &Design_2_2_FaceMouse::angle)
      .attribute("Initial Angle", "initAngle", &Design_2_2_FaceMouse::initAngle)
      .attribute("Current Region", &Design_2_2_FaceMouse::_CurrentRegion);
}

void Design_2_2_FaceMouse::init() {
  addWhenUpdatedListener(nullptr, bound(*this, [](Design_2_2_FaceMouse& self, runtime::Args) { self.follow(); }));
  addMouseOverActorListener(actor, bound(*this, [](Design_2_2_FaceMouse&, runtime::Args args) {
                              if (!args.empty() && args[0].isNumber() && args[0].toInt() == POINTER_ENTERED)
                                setGameAttribute("Drag Check", runtime::Dynamic(true));
                            }));
}

void Design_2_2_FaceMouse::follow() {
  if (!attributeHolds("Mouse in Region") || !attributeHolds("Drag Check")) return;
  x = getMouseX() - actor->getXCenter();
  y = getMouseY() - actor->getYCenter();
  // With y growing downwards, a pointer straight above gives -90, which the default initial angle
  // of 90 brings to 0, the unturned image.
  angle = std::atan2(y, x) * DEGREES_PER_RADIAN;
  actor->setAngle((initAngle + angle) * RADIANS_PER_DEGREE);
  // The offset is measured from the centre but added to x and y, which shifts the centre by the
  // same amount: 100 pixels away means a move of 50.
  actor->moveTo(actor->getX() + x * 0.5, actor->getY() + y * 0.5, GLIDE_SECONDS,
                runtime::Dynamic(kit::Linear::easeNone()));
}

}  // namespace scripts::behaviours
