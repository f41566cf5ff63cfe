// ApplicationMain: the application entry. `main` sets up tracing, the
// configuration and the control key codes, then `create` makes the platform
// application and its one 1024 by 520 window, the main sprite, the preload
// marks, the tween clock (engine time), the loading screen, starts loading
// and runs the event loop; `reloadGame` restarts the game from a new main
// sprite and engine without reloading the asset libraries.
//
// Depends on: kit, the engine, the loading screen, Universal,
// ManifestResources. Does not: catch errors (the process entry does).
#pragma once

#include <memory>

#include "app/Universal.h"
#include "kit/app/Application.h"
#include "kit/app/Preloader.h"
#include "kit/app/WindowAttributes.h"
#include "runtime/Object.h"

namespace app {

class ApplicationMain : public runtime::Object {
  HELIX_CLASS(ApplicationMain)
 public:
  static constexpr const char* PROJECT_NAME = "Dizov_Orodeviz_4_32";

  // Kept across restarts: they are what a restart runs on.
  struct Statics {
    kit::ApplicationPtr app;
    UniversalPtr universal;
    runtime::Dynamic reloadListeners = runtime::Dynamic::array();
    // Keeps the loading-screen wrapper alive while it is shown.
    std::shared_ptr<kit::Preloader> preloader;
  };
  static Statics s;

  static void main();
  // Everything before `main` opens the game: tracing, the configuration
  // from its text, the control key codes, tracing as the configuration
  // says. `main` reads the text from the game folder; the play tests pass
  // a copy they changed.
  static void configure(const std::string& configText);
  static void create(const runtime::Dynamic& config);
  // All of `create` but the event loop: the caller runs the frames (the
  // play tests drive them step by step).
  static void open(const runtime::Dynamic& config);
  static void reloadGame();
  // Ends the game's objects in the reverse order of their making, while
  // everything they use still exists: the engine with its scene, every
  // class's state (saved data written), the display tree, the sound. The
  // window goes last, with the application. Every way out of the process
  // runs it before static destruction, which would otherwise free them in
  // an order of its own.
  static void tearDown();

  // The window and context attributes `create` starts from.
  static kit::WindowAttributesPtr windowAttributes();
  // Copies each field of `config` into the window attributes, or else into
  // the context attributes, when one of them has a field of that name.
  static void applyConfig(const kit::WindowAttributesPtr& attributes, const runtime::Dynamic& config);
  // Marks the paths of the preload list in every preloaded library.
  static void markPreloads(const std::string& text);
  // Runs every tween on the engine's total elapsed time, in seconds.
  static void useEngineClockForTweens();
  // This layer's restart step: the tween kit's reset gave tweens their own
  // clock back, and the key map is read again from the configuration.
  static void afterRestart();
};

}  // namespace app
