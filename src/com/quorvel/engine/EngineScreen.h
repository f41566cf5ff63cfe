// EngineScreen: the engine's screen and camera state — the logical screen
// and scene sizes, the root sprite's scale and offset, the camera, the
// off-screen tolerance, zoom, full screen and screen shake. The class-wide
// metrics sit in one struct, reachable only as EngineScreen::screen, that
// a restart resets.
//
// The operations on this state (the camera, zoom, full-screen switches and
// the window's notifications, the screen reload, shaking, the frame-rate
// meter, physics units and sleeping) are the engine's, in EngineScreen.cpp.
//
// Depends on: runtime, the screen metrics value (settings). Does not: compute the scale (the main sprite does).
#pragma once

#include "com/quorvel/engine/EnginePart.h"
#include "com/quorvel/settings/ScreenStatics.h"
#include "runtime/Dynamic.h"

namespace kit {
class StatsMeter;
}

namespace quorvel::engine {

// The metrics are a settings value, so that models and graphics can be handed
// them without including the engine.
using ScreenStatics = settings::ScreenStatics;

struct EngineScreen {
  static inline ScreenStatics screen{};

  double zoomMultiplier = 1.0;
  bool isHUDZoomable = false;
  int shakeTimer = 0;         // ms of shaking left
  double shakeIntensity = 0;  // a fraction of the screen size
  bool isShaking = false;
  bool isFullScreen = false;
  bool ignoreResize = false;  // held by a full-screen switch while the window resizes
  runtime::Dynamic shaders;
  // The frame-rate meter while it is shown, on the stage; null otherwise.
  std::shared_ptr<kit::StatsMeter> stats;

  // The screen size from the main sprite's logical size, halves truncated.
  static void takeLogicalSize(double logicalWidth, double logicalHeight);

  // Registers the metrics and the screen fields by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

}  // namespace quorvel::engine
