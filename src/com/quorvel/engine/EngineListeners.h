// EngineListeners: the engine's listener tables, declared once. The one list
// below gives each table's name and kind; the tables' fields, their creation
// at scene load, their clean-up at scene end and their names for scripts
// all walk it, so no table can be made without being cleared.
//
// Kinds: `array` is one listener list; `stringMap`, `intMap` and
// `objectMap` hold one list per key (control name, type or group key,
// sound or channel).
//
// Depends on: runtime. Does not: walk or call listeners (Engine's
// invokeListeners does).
#pragma once

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"

namespace quorvel::engine {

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

  // Registers every table, and the flag, by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

}  // namespace quorvel::engine
