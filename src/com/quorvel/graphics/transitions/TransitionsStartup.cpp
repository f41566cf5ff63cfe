/*
 * Hands the base transition and its kinds to the runtime's class registry in a single call.
 */
#include "com/quorvel/graphics/transitions/TransitionsStartup.h"

#include "com/quorvel/graphics/transitions/BlindsTransition.h"
#include "com/quorvel/graphics/transitions/BubblesTransition.h"
#include "com/quorvel/graphics/transitions/CircleTransition.h"
#include "com/quorvel/graphics/transitions/CrossfadeTransition.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/PixelizeTransition.h"
#include "com/quorvel/graphics/transitions/RectangleTransition.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "runtime/Class.h"

namespace quorvel::graphics::transitions {

// A new kind needs its header included above and its class added to this list; the class
// definition in the kind's own source file is not named anywhere else here, so nothing in this
// function would register it.
void startup() {
  runtime::registerClasses<Transition, SlideTransition, FadeOutTransition, FadeInTransition, CrossfadeTransition,
                           RectangleTransition, CircleTransition, PixelizeTransition, BubblesTransition,
                           BlindsTransition>();
}

}  // namespace quorvel::graphics::transitions
