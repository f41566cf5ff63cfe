// EngineListeners: the engine's listener tables, declared once. The one list
// below gives each table's name and kind; the tables' fields, their creation
// at scene load, their clean-up at scene end and their names for scripts
// all walk it, so no table can be made without being cleared.
//
// Kinds: `array` is one listener list; `stringMap`, `intMap` and
// `objectMap` hold one list per key (control name, type or group key,
// sound or channel).
//
// The walk that calls a list's listeners (invokeListeners) is here too:
// each listener gets the values, then the list itself; a listener's text
// error is traced and the walk goes on, any other error passes.
//
// The tables hold runtime values only, so they sit below the engine that
// owns them (Engine::listeners) and the behaviour runtime whose scripts
// append to them.
//
// Depends on: runtime. Does not: decide when a table's listeners run (the
// loop, input, the actors and the scene switch do).
#pragma once

#include <initializer_list>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Dynamic.h"

namespace quorvel::event {

#define QUORVEL_LISTENER_TABLES(X)            \
  X(whenKeyPressedListeners, stringMap)       \
  X(whenAnyKeyPressedListeners, array)        \
  X(whenAnyKeyReleasedListeners, array)       \
  X(whenAnyGamepadPressedListeners, array)    \
  X(whenAnyGamepadReleasedListeners, array)   \
  X(whenTypeGroupCreatedListeners, objectMap) \
  X(whenTypeGroupDiesListeners, objectMap)    \
  X(typeGroupPositionListeners, intMap)       \
  X(collisionListeners, intMap)               \
  X(soundListeners, objectMap)                \
  X(channelListeners, intMap)                 \
  X(whenUpdatedListeners, array)              \
  X(whenDrawingListeners, array)              \
  X(whenMousePressedListeners, array)         \
  X(whenMouseReleasedListeners, array)        \
  X(whenMouseMovedListeners, array)           \
  X(whenMouseDraggedListeners, array)         \
  X(whenPausedListeners, array)               \
  X(fullscreenListeners, array)               \
  X(screenSizeListeners, array)               \
  X(gameScaleListeners, array)                \
  X(whenSwipedListeners, array)               \
  X(whenMTStartListeners, array)              \
  X(whenMTDragListeners, array)               \
  X(whenMTEndListeners, array)                \
  X(whenFocusChangedListeners, array)         \
  X(nativeListeners, array)

struct EngineListeners {
#define QUORVEL_LISTENER_FIELD(name, kind) runtime::Dynamic name;
  QUORVEL_LISTENER_TABLES(QUORVEL_LISTENER_FIELD)
#undef QUORVEL_LISTENER_FIELD
  // Whether any control has a key listener (the step polls keys only then).
  bool hasKeyPressedListeners = false;

  // Every table a new empty one of its kind (scene load).
  void newListenerTables();
  // Every table null (scene clean-up): the lists' closures, which hold the
  // scene's actors and scripts, go with them.
  void clearListenerTables();

  // Calls every listener of the list with `values...` and then the list,
  // walking it so that listeners may remove themselves or others while it
  // runs (runtime::walkListeners' rules).
  template <class... V>
  static void invokeListeners(const runtime::Dynamic& listeners, const V&... values) {
    walk(listeners, {runtime::Dynamic(values)...});
  }

  // Calls the key listeners of one control with (pressed, released); a
  // control without listeners, or a table that is not a map, calls none.
  // Every call of a control's key listeners comes here: the step's poll
  // and a key simulated after it (through the input's host).
  void callKeyListeners(const std::string& control, bool pressed, bool released) const;

  // Registers every table, the flag and the walks by name on the class of
  // their holder (the engine's, through its `listeners`).
  template <class Holder>
  static void describe(runtime::ClassBuilder<Holder>& c, EngineListeners Holder::*tables) {
    auto part = c.part(tables);
#define QUORVEL_LISTENER_NAME(name, kind) part.field(#name, &EngineListeners::name);
    QUORVEL_LISTENER_TABLES(QUORVEL_LISTENER_NAME)
#undef QUORVEL_LISTENER_NAME
    part.field("hasKeyPressedListeners", &EngineListeners::hasKeyPressedListeners);
    using runtime::Dynamic;
    // One walk under the names scripts know it by, one per arity.
    c.staticMethod("invokeListeners", &invokeListeners<>)
        .staticMethod("invokeListeners2", &invokeListeners<Dynamic>)
        .staticMethod("invokeListeners3", &invokeListeners<Dynamic, Dynamic>)
        .staticMethod("invokeListeners4", &invokeListeners<Dynamic, Dynamic, Dynamic>)
        .staticMethod("invokeListeners5", &invokeListeners<Dynamic, Dynamic, Dynamic, Dynamic>)
        .staticMethod("invokeListeners6", &invokeListeners<Dynamic, Dynamic, Dynamic, Dynamic, Dynamic>);
  }

 private:
  static void walk(const runtime::Dynamic& listeners, std::initializer_list<runtime::Dynamic> values);
};

}  // namespace quorvel::event
