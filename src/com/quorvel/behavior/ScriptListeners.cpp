// The listener adders: each makes a listener one of the script's bodies
// (Script::ownBody: registered by `init`, it does nothing while the
// behaviour is disabled), appends it to one list of the engine, an actor or
// a region, creating the list first where the engine keeps lists by key,
// and records (list, listener) with an actor script's own actor so that the
// actor takes the listener out again when it dies or is recycled. Their
// names for scripts are registered by api/ScriptListeners.cpp.
//
// Between a scene's clean-up and the next load the engine holds no tables:
// an adder of an engine list then traces and registers nothing (scripts
// register from `init` and from listeners, which run inside a scene).
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/behavior/ScriptHost.h"
#include "com/quorvel/event/EngineListeners.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using runtime::Dynamic;

namespace {

// The engine's listener tables while a scene is loaded, else null after a
// trace naming the script.
event::EngineListeners* sceneTables(const Script& script) {
  const ScriptHost* host = ScriptHost::current();
  // Every table is made together at scene load and dropped together at
  // clean-up; one stands for all.
  event::EngineListeners* tables = host ? host->listenerTables() : nullptr;
  if (!tables || !tables->whenUpdatedListeners.isArray()) {
    runtime::trace(
        Dynamic("Error in " + script.ownerClassName() + ": Cannot add listener function: no scene is loaded."));
    return nullptr;
  }
  return tables;
}

// Appends the listener as one of the script's bodies, which do nothing
// while its behaviour is disabled when `init` registered them.
void append(Script& script, const Dynamic& list, const Dynamic& f) {
  list.asArray().items.push_back(script.ownBody(f));
}

// Appends to `list` and records the pair with the script's own actor.
void addTo(Script& script, const Dynamic& list, const Dynamic& f) {
  append(script, list, f);
  if (auto* own = script.ownActor()) own->registerListener(list, f);
}

// A list kept under a key of a map of the given kind, made empty on first use.
Dynamic& slot(Dynamic& map, const std::string& key) { return map.asStringMap().items[key]; }
Dynamic& slot(Dynamic& map, int32_t key) { return map.asIntMap().items[key]; }
Dynamic& slot(Dynamic& map, const runtime::ObjectPtr& key) { return map.asObjectMap().items[key]; }

template <class Key>
Dynamic listUnder(Dynamic& map, const Key& key) {
  Dynamic& at = slot(map, key);
  if (!at.isArray()) at = Dynamic::array();
  return at;
}

// The actor's own list, made empty if an actor was left without one.
Dynamic actorList(Dynamic& list) {
  if (!list.isArray()) list = Dynamic::array();
  return list;
}

void nullTarget(const Script& script, const char* what) {
  runtime::trace(
      Dynamic("Error in " + script.ownerClassName() + ": Cannot add listener function to null " + what + "."));
}

using EngineList = Dynamic event::EngineListeners::*;

void addToEngine(Script& script, EngineList table, const Dynamic& f) {
  if (event::EngineListeners* tables = sceneTables(script)) addTo(script, tables->*table, f);
}

using models::actor::ActorListeners;
using ActorList = Dynamic ActorListeners::*;

void addToActor(Script& script, const Script::ActorArg& actor, ActorList list, int32_t ActorListeners::*counter,
                const Dynamic& f) {
  if (!actor) return nullTarget(script, "actor");
  const Dynamic target = actorList(actor->listeners.*list);
  append(script, target, f);
  if (counter) ++(actor->listeners.*counter);
  if (auto* own = script.ownActor()) own->registerListener(target, f);
}

void addToRegion(Script& script, const Script::RegionArg& region, Dynamic models::Region::*list, const Dynamic& f) {
  if (!region) return nullTarget(script, "region");
  addTo(script, actorList((*region).*list), f);
}

// The actor or the engine's list; a null actor means the script's own.
void addUpdatedOrDrawing(Script& script, const Script::ActorArg& actor, ActorList actorTable, EngineList engineTable,
                         const Dynamic& f) {
  models::Actor* target = actor ? actor.get() : script.ownActor();
  if (target) return addTo(script, actorList(target->listeners.*actorTable), f);
  addToEngine(script, engineTable, f);
}

}  // namespace

#define QUORVEL_ENGINE_ADDER(op, table) \
  void Script::op(const Listener& f) { addToEngine(*this, &event::EngineListeners::table, f); }
QUORVEL_ENGINE_ADDER(addAnyKeyPressedListener, whenAnyKeyPressedListeners)
QUORVEL_ENGINE_ADDER(addAnyKeyReleasedListener, whenAnyKeyReleasedListeners)
QUORVEL_ENGINE_ADDER(addAnyGamepadPressedListener, whenAnyGamepadPressedListeners)
QUORVEL_ENGINE_ADDER(addAnyGamepadReleasedListener, whenAnyGamepadReleasedListeners)
QUORVEL_ENGINE_ADDER(addMousePressedListener, whenMousePressedListeners)
QUORVEL_ENGINE_ADDER(addMouseReleasedListener, whenMouseReleasedListeners)
QUORVEL_ENGINE_ADDER(addMouseMovedListener, whenMouseMovedListeners)
QUORVEL_ENGINE_ADDER(addMouseDraggedListener, whenMouseDraggedListeners)
QUORVEL_ENGINE_ADDER(addPauseListener, whenPausedListeners)
QUORVEL_ENGINE_ADDER(addFullscreenListener, fullscreenListeners)
QUORVEL_ENGINE_ADDER(addScreenSizeListener, screenSizeListeners)
QUORVEL_ENGINE_ADDER(addGameScaleListener, gameScaleListeners)
QUORVEL_ENGINE_ADDER(addSwipeListener, whenSwipedListeners)
QUORVEL_ENGINE_ADDER(addFocusChangeListener, whenFocusChangedListeners)
#undef QUORVEL_ENGINE_ADDER

void Script::addKeyStateListener(const std::string& control, const Listener& f) {
  event::EngineListeners* tables = sceneTables(*this);
  if (!tables) return;
  const Dynamic list = listUnder(tables->whenKeyPressedListeners, control);
  tables->hasKeyPressedListeners = true;
  addTo(*this, list, f);
}

void Script::addActorTypeGroupPositionListener(const Dynamic& key, const Listener& f) {
  event::EngineListeners* tables = sceneTables(*this);
  if (tables) addTo(*this, listUnder(tables->typeGroupPositionListeners, key.toInt()), f);
}

namespace {

void addTypeGroupListener(Script& script, EngineList table, const Dynamic& typeOrGroup, const Dynamic& f) {
  event::EngineListeners* tables = sceneTables(script);
  if (!tables) return;
  // An object map has no null key.
  if (!typeOrGroup.isObject()) return nullTarget(script, "actor type or group");
  addTo(script, listUnder(tables->*table, typeOrGroup.asObject()), f);
}

}  // namespace

void Script::addWhenTypeGroupCreatedListener(const Dynamic& typeOrGroup, const Listener& f) {
  addTypeGroupListener(*this, &event::EngineListeners::whenTypeGroupCreatedListeners, typeOrGroup, f);
}

void Script::addWhenTypeGroupKilledListener(const Dynamic& typeOrGroup, const Listener& f) {
  addTypeGroupListener(*this, &event::EngineListeners::whenTypeGroupDiesListeners, typeOrGroup, f);
}

void Script::addSceneCollisionListener(const Dynamic& first, const Dynamic& second, const Listener& f) {
  event::EngineListeners* tables = sceneTables(*this);
  if (!tables) return;
  const int32_t a = first.toInt();
  const int32_t b = second.toInt();
  auto& byFirst = tables->collisionListeners.asIntMap().items;
  if (!byFirst[a].isIntMap()) byFirst[a] = Dynamic::intMap();
  if (!byFirst[b].isIntMap()) byFirst[b] = Dynamic::intMap();
  // Read again: making the second key's map may have moved the first's.
  Dynamic inner = byFirst[a];
  const Dynamic list = listUnder(inner, b);
  append(*this, list, f);
  if (auto* own = ownActor()) {
    ++own->listeners.collisionListenerCount;
    own->registerListener(list, f);
  }
}

void Script::addSoundListener(const Dynamic& soundOrChannel, const Listener& f) {
  event::EngineListeners* tables = sceneTables(*this);
  if (!tables) return;
  auto sound =
      soundOrChannel.isObject() ? std::dynamic_pointer_cast<models::Sound>(soundOrChannel.asObject()) : nullptr;
  if (sound)
    addTo(*this, listUnder(tables->soundListeners, soundOrChannel.asObject()), f);
  else
    addTo(*this, listUnder(tables->channelListeners, soundOrChannel.toInt()), f);
}

void Script::addWhenCreatedListener(const ActorArg& actor, const Listener& f) {
  addToActor(*this, actor, &ActorListeners::whenCreatedListeners, nullptr, f);
}
void Script::addWhenKilledListener(const ActorArg& actor, const Listener& f) {
  addToActor(*this, actor, &ActorListeners::whenKilledListeners, nullptr, f);
}
void Script::addActorPositionListener(const ActorArg& actor, const Listener& f) {
  addToActor(*this, actor, &ActorListeners::positionListeners, &ActorListeners::positionListenerCount, f);
}
void Script::addCollisionListener(const ActorArg& actor, const Listener& f) {
  addToActor(*this, actor, &ActorListeners::collisionListeners, &ActorListeners::collisionListenerCount, f);
}
void Script::addMouseOverActorListener(const ActorArg& actor, const Listener& f) {
  addToActor(*this, actor, &ActorListeners::mouseOverListeners, nullptr, f);
}
void Script::addActorEntersRegionListener(const RegionArg& region, const Listener& f) {
  addToRegion(*this, region, &models::Region::whenActorEntersListeners, f);
}
void Script::addActorExitsRegionListener(const RegionArg& region, const Listener& f) {
  addToRegion(*this, region, &models::Region::whenActorExitsListeners, f);
}

void Script::addWhenUpdatedListener(const ActorArg& actor, const Listener& f) {
  addUpdatedOrDrawing(*this, actor, &ActorListeners::whenUpdatedListeners,
                      &event::EngineListeners::whenUpdatedListeners, f);
}
void Script::addWhenDrawingListener(const ActorArg& actor, const Listener& f) {
  addUpdatedOrDrawing(*this, actor, &ActorListeners::whenDrawingListeners,
                      &event::EngineListeners::whenDrawingListeners, f);
}

void Script::addMultiTouchStartListener(const Listener&) {}
void Script::addMultiTouchMoveListener(const Listener&) {}
void Script::addMultiTouchEndListener(const Listener&) {}

}  // namespace quorvel::behavior
