/*
 * Plays a card purely from its row: init places the actors once and hooks up drawing and keys, and
 * draw then repeats the lines and the actor calls on each frame.
 */
#include "scripts/screens/TextCardScene.h"

#include <memory>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/actor/Actor.h"

namespace scripts::screens {

void TextCardScene::init() {
  for (const ActorPlacement& placement : card_.placements) place(placement);
  addWhenDrawingListener(nullptr,
                         drawingListener(*this, [](TextCardScene& self, quorvel::graphics::G& g) { self.draw(g); }));
  // Each listener keeps a reference to its route, so the row must stay alive and its key list
  // unchanged while the scene runs.
  for (const KeyRoute& route : card_.keys)
    addKeyStateListener(route.control, bound(*this, [&route](TextCardScene&, runtime::Args a) {
                          if (!a.empty() && a[0].toBool()) switchToScene(route.target, route.leave, route.enter);
                        }));
}

void TextCardScene::draw(quorvel::graphics::G& g) {
  drawLines(g, card_.lines);
  for (const FrameCall& call : card_.eachFrame) {
    auto actor = getActor(call.actor);
    if (!actor) continue;
    // Undoes a hide from init, so an actor hidden at placement can appear with the first drawn
    // frame.
    if (call.show) actor->enableActorDrawing();
    actor->growTo(call.growth.scale, call.growth.scale, call.growth.seconds, easingValue(call.growth.easing));
  }
}

}  // namespace scripts::screens
