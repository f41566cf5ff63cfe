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
// Depends on: runtime. Does not: compute the scale (the main sprite does).
#pragma once

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"

namespace kit {
class StatsMeter;
}

namespace quorvel::engine {

struct ScreenStatics {
  double cameraX = 0, cameraY = 0;  // screen pixels: scene pixels times SCALE
  double screenScaleX = 0, screenScaleY = 0;
  double unzoomedScaleX = 0, unzoomedScaleY = 0;
  int screenOffsetX = 0, screenOffsetY = 0;
  int screenWidth = 0, screenHeight = 0;  // the logical game size
  int screenWidthHalf = 0, screenHeightHalf = 0;
  int sceneWidth = 0, sceneHeight = 0;
  // The current scene's tile size in game pixels, read by the layers; C++
  // only, set by scene loading.
  int sceneTileWidth = 0, sceneTileHeight = 0;
  int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
};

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
