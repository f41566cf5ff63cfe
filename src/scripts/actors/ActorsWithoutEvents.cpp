#include "scripts/actors/ActorsWithoutEvents.h"

#include "scripts/common/ActorEventsFamily.h"

namespace scripts::actors {

ActorWithoutEvents::ActorWithoutEvents(int typeId) : playsFanfare_(memberRow(plainActors, typeId).playsFanfare) {}

void ActorWithoutEvents::init() {
  // A missing sound, or no free channel, leaves the banner silent.
  if (playsFanfare_) playSound(getSound(FANFARE_SOUND));
}

void registerActorsWithoutEvents() { registerFamily<ActorWithoutEvents, plainActors>(); }

}  // namespace scripts::actors
