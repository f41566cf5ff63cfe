/*
 * Passes the actors' requests on to the layer stack, actor registry, physics, scene switch and
 * listener tables of the engine it refers to. It keeps no copy of their state, so answers follow
 * the engine as it is now, and the engine must outlive this object. The screen, pointer and step
 * size come from statics instead. Only the listener lookups and the actor list do work of their
 * own: both lookups pick a table through one private switch, then search it by key.
 */
#include "com/quorvel/engine/EngineSeam.h"

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/engine/EngineLoop.h"
#include "com/quorvel/engine/EngineScreen.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "kit/Lib.h"

namespace quorvel::engine {

using runtime::Dynamic;

// A plain pointer without ownership: null without physics and between scenes, and no longer valid
// after the scene's clean-up.
physics::B2World* EngineSeam::world() { return engine_.physics.world.get(); }

std::shared_ptr<models::scene::Layer> EngineSeam::getLayerById(int32_t id, bool warn) {
  return engine_.layerStack.getLayerById(id, warn);
}
void EngineSeam::moveActorToLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer) {
  engine_.layerStack.moveActorToLayer(actor, layer);
}
void EngineSeam::removeActorFromLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer) {
  engine_.layerStack.removeActorFromLayer(actor, layer);
}
void EngineSeam::bringToFront(models::Actor& actor) { engine_.layerStack.bringToFront(actor); }
void EngineSeam::sendToBack(models::Actor& actor) { engine_.layerStack.sendToBack(actor); }
void EngineSeam::bringForward(models::Actor& actor) { engine_.layerStack.bringForward(actor); }
void EngineSeam::sendBackward(models::Actor& actor) { engine_.layerStack.sendBackward(actor); }
std::shared_ptr<models::scene::Layer> EngineSeam::hudLayer() { return engine_.hudLayer; }

std::shared_ptr<models::actor::Group> EngineSeam::getGroup(int32_t id, models::Actor* actor) {
  return engine_.actors.getGroup(id, actor);
}

double EngineSeam::clock() const { return kit::Lib::getTimer(); }

void EngineSeam::initBehaviors(models::behaviors::AttachedBehaviors& manager, const Dynamic& values,
                               models::Actor& parent, bool init) {
  // The actor goes in as a shared object because the behaviours and attributes made there take it
  // as their parent.
  SceneSwitch::initBehaviors(manager, values, Dynamic(parent.self<models::Actor>()), &engine_, init);
}

runtime::ObjectPtr EngineSeam::engineObject() { return engine_.self<Engine>(); }

// Returns a separate list of shared pointers, so a caller can add or remove actors while walking
// it.
std::vector<std::shared_ptr<models::Actor>> EngineSeam::allActors() {
  std::vector<std::shared_ptr<models::Actor>> actors;
  if (!engine_.actors.allActors.isIntMap()) return actors;
  for (const auto& [id, value] : engine_.actors.allActors.asIntMap().items) actors.push_back(value.as<models::Actor>());
  return actors;
}

double EngineSeam::gravityX() const { return engine_.scenes.gravityX; }
double EngineSeam::gravityY() const { return engine_.scenes.gravityY; }

const Dynamic& EngineSeam::table(TypeGroupTable table) const {
  switch (table) {
    case TypeGroupTable::Collisions: return engine_.listeners.collisionListeners;
    case TypeGroupTable::Positions: return engine_.listeners.typeGroupPositionListeners;
    case TypeGroupTable::Deaths: return engine_.listeners.whenTypeGroupDiesListeners;
  }
  // Static because a reference is returned; being null, it reads as no listeners in both lookups.
  static const Dynamic none;
  return none;
}

// The key's kind must match the table's: an integer for an integer map, an object for an object
// map. Integer 3 against an object map passes both branches and gives null, as a missing key does.
Dynamic EngineSeam::typeGroupListeners(TypeGroupTable which, const Dynamic& key) {
  const Dynamic& lists = table(which);
  if (lists.isIntMap() && key.isInt()) {
    const auto& items = lists.asIntMap().items;
    auto found = items.find(key.toInt());
    return found == items.end() ? Dynamic() : found->second;
  }
  if (lists.isObjectMap() && key.isObject()) {
    const auto& items = lists.asObjectMap().items;
    auto found = items.find(key.asObject());
    return found == items.end() ? Dynamic() : found->second;
  }
  return {};
}

// Looks at integer keys only, so a table keyed by objects answers false. With entries {4: a list,
// 7: null}, the IDs 7 and 4 give true, while 7 and 9 give false.
bool EngineSeam::hasTypeGroupListeners(TypeGroupTable which, int32_t a, int32_t b) {
  const Dynamic& lists = table(which);
  if (!lists.isIntMap()) return false;
  const auto& items = lists.asIntMap().items;
  auto held = [&](int32_t key) {
    auto found = items.find(key);
    // An entry left holding null counts as no listeners.
    return found != items.end() && !found->second.isNull();
  };
  return !items.empty() && (held(a) || held(b));
}

void EngineSeam::handleCollision(models::Actor& actor, const std::shared_ptr<models::actor::Collision>& collision) {
  engine_.physics.handleCollision(actor, collision);
}

bool EngineSeam::isHUDZoomable() const { return engine_.view.isHUDZoomable; }
double EngineSeam::zoomMultiplier() const { return engine_.view.zoomMultiplier; }

std::shared_ptr<models::Actor> EngineSeam::getActor(int32_t id) { return engine_.actors.getActor(id); }

std::shared_ptr<models::Region> EngineSeam::getRegion(int32_t id) { return engine_.physics.getRegion(id); }

const settings::ScreenStatics& EngineSeam::screen() const { return EngineScreen::screen; }

settings::PointerState EngineSeam::pointer() const {
  const auto& in = input::Input::s;
  // Filled by position, so this order must stay that of PointerState's fields.
  return {in.mouseX, in.mouseY, in.mouseDown, in.mouseUp, in.mousePressed, in.mouseReleased};
}

int EngineSeam::stepSize() const { return EngineLoop::loop.STEP_SIZE; }

}  // namespace quorvel::engine
