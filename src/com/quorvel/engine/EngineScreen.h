// EngineScreen: the engine's screen and camera state — the logical screen
// and scene sizes, the root sprite's scale and offset, the camera, the
// off-screen tolerance, zoom, full screen and screen shake. The class-wide
// metrics sit in one struct, reachable only as EngineScreen::screen, that
// a restart resets.
//
// The engine holds the screen as `view`. Its operations (the camera, zoom,
// full-screen switches and the window's notifications, the screen reload,
// shaking, the frame-rate meter, physics units and sleeping) are in
// EngineScreen.cpp, the post-processing passes in EngineShaders.cpp.
//
// Depends on: runtime, the screen metrics value (settings). Does not: compute the scale (the main sprite does).
#pragma once

#include <memory>
#include <vector>

#include "com/quorvel/engine/EnginePart.h"
#include "com/quorvel/settings/ScreenStatics.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace kit {
class StatsMeter;
}
namespace kit {
class KeyboardEvent;
}
namespace quorvel::models {
class Actor;
}
namespace quorvel::graphics::shaders {
class PostProcess;
}
struct b2Vec2;

namespace quorvel::engine {

// The metrics are a settings value, so that models and graphics can be handed
// them without including the engine.
using ScreenStatics = settings::ScreenStatics;

class EngineScreen {
 public:
  explicit EngineScreen(Engine& engine) : engine_(engine) {}
  EngineScreen(const EngineScreen&) = delete;
  EngineScreen& operator=(const EngineScreen&) = delete;

  static inline ScreenStatics screen{};

  double zoomMultiplier = 1.0;
  bool isHUDZoomable = false;
  int shakeTimer = 0;         // ms of shaking left
  double shakeIntensity = 0;  // a fraction of the screen size
  bool isShaking = false;
  bool isFullScreen = false;
  bool ignoreResize = false;  // held by a full-screen switch while the window resizes
  runtime::Dynamic shaders;
  // A post-processing pass kept for scripts, which read and write it by
  // name; the engine's own passes are `shaders`.
  std::shared_ptr<graphics::shaders::PostProcess> shader;
  // The frame-rate meter while it is shown, on the stage; null otherwise.
  std::shared_ptr<kit::StatsMeter> stats;

  // The screen size from the main sprite's logical size, halves truncated.
  static void takeLogicalSize(double logicalWidth, double logicalHeight);

  // Registers the metrics and the screen fields by name on the engine's class.
  static void describe(EngineClassBuilder& c);

  // ---- screen (EngineScreen.cpp)
  // Puts the camera's centre at (x, y) in scene pixels and the view's
  // corner (cameraX, cameraY) around it, inside the scene while
  // limitCameraToScene holds. A value that is not finite is a text error.
  void moveCamera(double x, double y);
  // The camera on the centre of the actor's collision box. The two flags
  // are accepted for old scripts and change nothing.
  void cameraFollow(const models::Actor& actor, bool lockX = true, bool lockY = true);
  static void setOffscreenTolerance(int top, int left, int bottom, int right);
  // Zoom 2 shows half the scene's width and height at twice the size. A
  // zoom that is not a positive finite number is traced and ignored.
  void setZoom(double zoom);
  // The engine's own full-screen state follows `value`; listener errors of
  // any kind leave ignoreResize as it was before the call.
  void setFullScreen(bool value);
  void toggleFullScreen() { setFullScreen(!isFullScreen); }
  // What the stage reports, which may differ from isFullScreen.
  bool isInFullScreen() const;
  void onWindowFullScreen();
  void onWindowResize();
  void onWindowRestore();
  // Escape leaves full screen. The engine does not listen for keys itself.
  void onKeyDown(const kit::KeyboardEvent& event);
  void reloadScreen();
  void shakeScreen(double intensity, double duration);
  void stopShakingScreen();
  void setStatsVisible(bool visible);
  // A meter written by name: shown where the old one was shown (nowhere
  // when it was hidden); null hides the old one.
  void replaceStats(const std::shared_ptr<kit::StatsMeter>& next);
  // A vector in pixels to physics units and back, changed in place.
  static b2Vec2& vToPhysicalUnits(b2Vec2& v);
  static b2Vec2& vToPixelUnits(b2Vec2& v);
  // Whether resting bodies of the scene's world may sleep; nothing
  // without a world.
  void enableGlobalSleeping();
  void disableGlobalSleeping();
  // end of screen
  // ---- post-processing shaders (EngineShaders.cpp)
  // Shows the chain of effects that ends at the pass's effect (replacing
  // any chain shown), first pass first, in shaderLayer.
  void addShader(const runtime::Dynamic& pass);
  // Takes every pass off shaderLayer and draws to the screen again.
  void clearShaders();
  // Remakes every shown pass's texture at the window's size.
  void resetShaders();
  // Swaps shaderLayer and hudLayer in the root: the HUD is drawn before or
  // after the post-processing passes.
  void toggleShadersForHUD();
  // The effects whose passes are shown: a pass only names its effect.
  std::vector<runtime::ObjectPtr> shownShaderEffects;
  static void describeShaders(EngineClassBuilder& c);
  // end of post-processing shaders
  // The root sprite's scale and offset, as the screen metrics.
  void takeRootMetrics();
  // A step of the screen shake: the root moved by a random offset.
  void stepShake();

 private:
  Engine& engine_;
};

}  // namespace quorvel::engine
