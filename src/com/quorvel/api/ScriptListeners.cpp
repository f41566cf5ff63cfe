// The names of the listener adders on the Script class. The adders are
// members of Script (behavior/ScriptListeners.cpp); the names they are
// reached by are the script API's.
#include "com/quorvel/api/ScriptListeners.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::api {

using behavior::Script;
using runtime::Dynamic;

namespace {

// Values passed by name where an actor or a region is expected: anything
// else counts as null.
template <class T>
std::shared_ptr<T> objectArg(runtime::Args a, size_t i) {
  // The size test comes before a[i] is read, so a call with too few arguments gives null instead
  // of indexing past the end.
  if (a.size() <= i || !a[i].isObject()) return nullptr;
  // The cast is checked at run time: an object that is not a T also comes out as null, so an adder
  // gets either a real T or null.
  return std::dynamic_pointer_cast<T>(a[i].asObject());
}
// A call that leaves the argument out is treated as if null had been passed, so calling
// addWhenCreatedListener with an actor alone hands the adder a null listener.
Dynamic arg(runtime::Args a, size_t i) { return a.size() > i ? a[i] : Dynamic(); }

}  // namespace

// Adders that take no actor or region are bound directly by member pointer. Those that do go
// through rawMethod, so that their first argument can be converted by objectArg before the call.
// The strings are what scripts look up, so renaming a C++ member must leave its string alone.
void ScriptListeners::describe(runtime::ClassBuilder<Script>& c) {
  c.method("addAnyKeyPressedListener", &Script::addAnyKeyPressedListener)
      .method("addAnyKeyReleasedListener", &Script::addAnyKeyReleasedListener)
      .method("addAnyGamepadPressedListener", &Script::addAnyGamepadPressedListener)
      .method("addAnyGamepadReleasedListener", &Script::addAnyGamepadReleasedListener)
      .method("addMousePressedListener", &Script::addMousePressedListener)
      .method("addMouseReleasedListener", &Script::addMouseReleasedListener)
      .method("addMouseMovedListener", &Script::addMouseMovedListener)
      .method("addMouseDraggedListener", &Script::addMouseDraggedListener)
      .method("addPauseListener", &Script::addPauseListener)
      .method("addFullscreenListener", &Script::addFullscreenListener)
      .method("addScreenSizeListener", &Script::addScreenSizeListener)
      .method("addGameScaleListener", &Script::addGameScaleListener)
      .method("addSwipeListener", &Script::addSwipeListener)
      .method("addFocusChangeListener", &Script::addFocusChangeListener)
      .method("addKeyStateListener", &Script::addKeyStateListener)
      .method("addActorTypeGroupPositionListener", &Script::addActorTypeGroupPositionListener)
      .method("addWhenTypeGroupCreatedListener", &Script::addWhenTypeGroupCreatedListener)
      .method("addWhenTypeGroupKilledListener", &Script::addWhenTypeGroupKilledListener)
      .method("addSceneCollisionListener", &Script::addSceneCollisionListener)
      .method("addSoundListener", &Script::addSoundListener)
      .method("addMultiTouchStartListener", &Script::addMultiTouchStartListener)
      .method("addMultiTouchMoveListener", &Script::addMultiTouchMoveListener)
      .method("addMultiTouchEndListener", &Script::addMultiTouchEndListener);
  // Actor and region arguments by name: any other value counts as null.
  using ActorAdder = void (Script::*)(const Script::ActorArg&, const Script::Listener&);
  // The array's type fixes the signature, so an adder with other parameters does not compile here
  // and an overloaded one resolves to the actor form.
  const std::pair<const char*, ActorAdder> actorAdders[] = {
      {"addWhenCreatedListener", &Script::addWhenCreatedListener},
      {"addWhenKilledListener", &Script::addWhenKilledListener},
      {"addActorPositionListener", &Script::addActorPositionListener},
      {"addCollisionListener", &Script::addCollisionListener},
      {"addMouseOverActorListener", &Script::addMouseOverActorListener},
      {"addWhenUpdatedListener", &Script::addWhenUpdatedListener},
      {"addWhenDrawingListener", &Script::addWhenDrawingListener},
  };
  // The lambda outlives this table, which is local to describe, while the loop's adder is only a
  // reference into it. The init-capture copies the member pointer; capturing by reference would
  // leave it dangling.
  for (const auto& [name, adder] : actorAdders)
    c.rawMethod(name, [adder = adder](Script& x, runtime::Args a) {
      (x.*adder)(objectArg<models::Actor>(a, 0), arg(a, 1));
      // The adders return nothing, but a raw method has to hand back a value, so the script sees
      // null.
      return Dynamic();
    });
  using RegionAdder = void (Script::*)(const Script::RegionArg&, const Script::Listener&);
  // Regions need a table of their own because the first parameter is part of the member pointer's
  // type.
  const std::pair<const char*, RegionAdder> regionAdders[] = {
      {"addActorEntersRegionListener", &Script::addActorEntersRegionListener},
      {"addActorExitsRegionListener", &Script::addActorExitsRegionListener},
  };
  // Same scheme as for actors, with the pointer copied into each lambda. A call with the text
  // "door" and a function, for instance, reaches the adder as a null region and that function.
  for (const auto& [name, adder] : regionAdders)
    c.rawMethod(name, [adder = adder](Script& x, runtime::Args a) {
      (x.*adder)(objectArg<models::Region>(a, 0), arg(a, 1));
      return Dynamic();
    });
}

}  // namespace quorvel::api
