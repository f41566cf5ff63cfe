// EngineRoot: what the engine and its configuration need of the main sprite,
// which lives in the application layer above the engine.
//
// The main sprite derives from this class; it computes the screen
// (`initScreen`), owns the letterbox `maskLayer`, publishes the game's
// logical size, and installs the two application hooks (tracing and the
// game restart) that the configuration loader calls.
//
// Depends on: kit. Does not: compute anything itself.
#pragma once

#include <functional>
#include <memory>

#include "kit/display/Bitmap.h"

namespace quorvel {

class EngineRoot : public kit::Sprite {
  HELIX_CLASS(EngineRoot)
 public:
  kit::ShapePtr maskLayer;
  virtual void initScreen(bool isFullScreen) = 0;

  // The game's visible size in logical pixels.
  static double logicalWidth;
  static double logicalHeight;

  // Set by the application layer: tracing on (or following the
  // configuration), and the full restart of the game.
  static std::function<void(bool on)> setupTracingHook;
  static std::function<void()> reloadGameHook;
};
using EngineRootPtr = std::shared_ptr<EngineRoot>;

}  // namespace quorvel
