// Universal: the main sprite. It holds the whole game under the display
// root, maps the game's logical area onto the window or the full screen
// (window size, asset scale "1x" to "4x", sprite scale and position per
// scale mode, letterbox bars, logical size), owns the process-wide tracing
// switch, keeps the window, creates the engine when loading completes and
// restarts the game through the application entry, reached by name. It
// reacts to a reloaded configuration: the tracing switch, and the restart.
//
// Depends on: kit, the engine (Engine statics, Config, the engine's root
// view). Does not: create the window (the application entry does).
#pragma once

#include <memory>

#include "com/quorvel/engine/EngineRoot.h"
#include "com/quorvel/settings/Config.h"
#include "kit/app/Window.h"
#include "runtime/Class.h"
#include "runtime/Trace.h"

namespace app {

class Universal : public quorvel::engine::EngineRoot {
  HELIX_CLASS(Universal)
 public:
  Universal();

  void onAdded();
  void initScreen(bool isFullScreen) override;
  static double getDesiredScale(double width, double height, int gameWidth, int gameHeight);
  void preloaderComplete();

  // The application entry class, whose `reloadGame` and `reloadListeners`
  // are reached by name.
  struct Statics {
    const runtime::Class* am = nullptr;
    kit::WindowPtr window;
    runtime::TraceFunction oldTrace;
    double windowWidth = 0, windowHeight = 0;
  };
  // Kept across restarts: the new main sprite rewrites what it computes.
  static Statics s;

  static void initWindow(const kit::WindowPtr& window);
  static void setupTracing(bool on = false);
  static void reloadGame();
  static void addReloadListener(const runtime::Dynamic& fn);
  // Tracing follows a changed "releaseMode" or "useGciLogging"; a key that
  // asks for it restarts the game.
  static void onConfigChanged(const quorvel::settings::ConfigChanges& changes);

 private:
  runtime::Dynamic addedListener_;
};
using UniversalPtr = std::shared_ptr<Universal>;

}  // namespace app
