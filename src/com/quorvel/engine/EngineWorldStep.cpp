// The world's share of the fixed step: the screen box that decides which
// bodies take part, the world's own step, the regions' step, the pairs of
// the collisions dispatched in a step, and the debug drawing's place.
#include <box2d/b2_world.h>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/physics/B2World.h"

namespace quorvel::engine {

bool EngineWorld::simulates() const { return !settings::EngineSettings::s.NO_PHYSICS && world; }

void EngineWorld::fitScreenBoundsToView() {
  const auto& screen = EngineScreen::screen;
  const double scale = settings::EngineSettings::s.SCALE;
  const double perMetre = settings::EngineSettings::s.physicsScale;
  // The view in game pixels, widened by the off-screen tolerance, in metres.
  const double lowerX = (screen.cameraX / scale - screen.paddingLeft) / perMetre;
  const double lowerY = (screen.cameraY / scale - screen.paddingTop) / perMetre;
  world->setScreenBounds(lowerX, lowerY,
                         lowerX + (screen.paddingLeft + screen.screenWidth + screen.paddingRight) / perMetre,
                         lowerY + (screen.paddingTop + screen.screenHeight + screen.paddingBottom) / perMetre);
}

void EngineWorld::stepWorld() {
  world->step(0.01f, 3, 3);
  world->world().ClearForces();
  if (Engine::s.DEBUG_DRAW) world->drawDebugData();
}

void EngineWorld::updateRegions(double elapsed) {
  if (!regions.isIntMap()) return;
  // A copy, as a region's listener may remove a region.
  const auto held = regions.asIntMap().items;
  for (const auto& [id, value] : held)
    if (auto region = value.isObject() ? value.as<models::Region>() : nullptr) region->innerUpdate(elapsed, true);
}

void EngineWorld::clearCollisionPairs() {
  if (collisionPairs.isIntMap()) collisionPairs.asIntMap().items.clear();
}

void EngineWorld::placeDebugLayer() {
  if (!Engine::s.DEBUG_DRAW) return;
  engine_.debugLayer->x = -EngineScreen::screen.cameraX;
  engine_.debugLayer->y = -EngineScreen::screen.cameraY;
}

}  // namespace quorvel::engine
