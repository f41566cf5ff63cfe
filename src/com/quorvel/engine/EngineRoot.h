// EngineRoot: what the engine needs of the main sprite, which lives in the
// application layer above the engine.
//
// The main sprite derives from this class; it computes the screen
// (`initScreen`), owns the letterbox `maskLayer` and publishes the game's
// logical size.
//
// Depends on: kit. Does not: compute anything itself.
#pragma once

#include <memory>

#include "kit/display/Bitmap.h"

namespace quorvel::engine {

struct EngineRootStatics {
  // The game's visible size in logical pixels.
  double logicalWidth = 0;
  double logicalHeight = 0;
};

class EngineRoot : public kit::Sprite {
  HELIX_CLASS(EngineRoot)
 public:
  kit::ShapePtr maskLayer;
  virtual void initScreen(bool isFullScreen) = 0;

  // Kept across restarts: the new main sprite computes them again. Read as
  // EngineRoot::s.logicalWidth ...
  static inline EngineRootStatics s{};
};
using EngineRootPtr = std::shared_ptr<EngineRoot>;

}  // namespace quorvel::engine
