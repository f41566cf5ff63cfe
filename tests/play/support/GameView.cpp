/*
 * Reads the engine's global state and returns it in a form that is usable at any moment, including
 * before the engine exists, when the answers are false, -1, null or empty. The actor queries share
 * one filter that walks the engine's actor table, drops the recycled and the dead, and sorts by
 * id. The hash relies on that order to be repeatable.
 */
#include "play/support/GameView.h"

#include <algorithm>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"

namespace play::view {

using quorvel::engine::Engine;

namespace {

// Returns a snapshot: the shared pointers keep the actors' memory alive, but a later frame may
// still kill or recycle them. The sort makes the result independent of the table's own order.
template <class Keep>
std::vector<ActorPtr> actorsWhere(Keep keep) {
  std::vector<ActorPtr> found;
  if (!Engine::s.engine) return found;
  for (const auto& [key, value] : Engine::s.engine->actors.allActors.asIntMap().items) {
    auto a = value.isObject() ? std::dynamic_pointer_cast<quorvel::models::Actor>(value.asObject()) : nullptr;
    if (a && !a->recycled && !a->core.dead && keep(*a)) found.push_back(a);
  }
  std::sort(found.begin(), found.end(), [](const ActorPtr& a, const ActorPtr& b) { return a->ID < b->ID; });
  return found;
}

}  // namespace

bool running() { return Engine::s.engine != nullptr; }

// A scene object that exists but is not yet initialized also counts as -1.
int sceneId() {
  const auto& e = Engine::s.engine;
  return e && e->scenes.scene && e->scenes.sceneInitialized ? e->scenes.scene->getID() : -1;
}

bool transitioning() { return Engine::s.engine && Engine::s.engine->scenes.isTransitioning(); }

runtime::Dynamic attribute(const std::string& name) {
  return Engine::s.engine ? Engine::s.engine->getGameAttribute(name) : runtime::Dynamic();
}

ActorPtr actor(int id) {
  auto found = actorsWhere([id](const quorvel::models::Actor& a) { return a.ID == id; });
  return found.empty() ? nullptr : found.front();
}

std::vector<ActorPtr> actorsOfType(int typeId) {
  return actorsWhere([typeId](const quorvel::models::Actor& a) { return a.core.typeID == typeId; });
}

std::vector<ActorPtr> liveActors() {
  return actorsWhere([](const quorvel::models::Actor&) { return true; });
}

uint64_t placesHash() {
  // FNV-1a over the values' bytes.
  uint64_t hash = 0xCBF29CE484222325ull;
  // Each step depends on the hash so far, so the same actors in another order would give another
  // value.
  const auto add = [&hash](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 0x100000001B3ull;
  };
  for (const auto& a : liveActors()) {
    // Raw bytes are compared, not numbers: 0.0 and -0.0 hash differently.
    const double places[] = {a->core.realX, a->core.realY, a->core.realAngle};
    add(&a->ID, sizeof a->ID);
    add(&a->core.typeID, sizeof a->core.typeID);
    add(places, sizeof places);
  }
  return hash;
}

}  // namespace play::view
