// LayerScreen: the screen the scene's layers, tile layers and backgrounds
// are laid out for — screen and scene sizes, the scene's tile size. Layers
// reach the engine by many paths (scene loading, scripts, fields set by
// name), so the engine hands its screen over once, here, when it starts;
// nothing below the engine reads the engine for it.
//
// Depends on: the screen value (settings). Does not: own the value.
#pragma once

#include "com/quorvel/settings/ScreenStatics.h"

namespace quorvel::models::scene {

struct LayerScreen {
  // The engine's live screen; null without an engine, which reads as a
  // blank screen (no size, no tiles).
  static inline const settings::ScreenStatics* shown = nullptr;
  static const settings::ScreenStatics& get() { return shown ? *shown : settings::ScreenStatics::blank(); }
};

}  // namespace quorvel::models::scene
