// Application: the platform application with its meta table, its one
// window, its library preloader and the event loop.
//
// `exec()` runs frames until the window is closed (or `quit`): SDL events
// first (quit, focus to the stage's "activate" / "deactivate", size to
// "resize", restore to the window's "restore"; keys, text, the mouse,
// fingers and joysticks through kit/input/SdlInput), then one piece of library
// loading, then "enterFrame" on the stage and the drawing of the stage, paced
// to the window's frame rate. An error thrown by a frame's listeners is
// traced and ends that frame's work only. `exit(code)` is the platform's exit: it
// dispatches the application's cancelable "exit" event, then ends the
// process with the code.
//
// Depends on: SDL2, Window, Preloader, kit/input. Does not: keep input state
// for the game (the engine's input listens on the stage).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/app/Preloader.h"
#include "kit/app/Window.h"
#include "kit/app/WindowAttributes.h"
#include "kit/events/EventDispatcher.h"

union SDL_Event;

namespace kit {

class Application : public EventDispatcher {
  HELIX_CLASS(Application)
 public:
  static constexpr const char* EXIT = "exit";

  Application();
  ~Application() override;

  // Meta entries (name to text), in the order they were set.
  runtime::Dynamic meta = runtime::Dynamic::stringMap();

  // Creates the application's window; a text error when it cannot.
  const WindowPtr& createWindow(const WindowAttributesPtr& attributes);
  const WindowPtr& window() const { return window_; }
  LibraryPreloader& preloader() { return preloader_; }

  // Runs the event loop until quit; returns the exit code.
  int exec();
  // Ends the event loop after the current frame.
  void quit(int exitCode = 0);
  // Marks the application running for a caller that runs the frames itself
  // instead of `exec` (a frame of an application not running does nothing).
  void beginFrames();
  // One frame of the loop; false once the application should stop. A frame
  // that is not presented runs all its work but the stage's drawing (the
  // play tests run thousands of steps and look at a frame only now and then).
  bool frame(bool present = true);

  // The application running now, or null.
  static Application* current();

  using EntryPoint = std::function<void(const runtime::Dynamic& config)>;
  static void registerEntryPoint(const std::string& name, EntryPoint entry);
  // The registered entry point, or an empty function.
  static EntryPoint entryPoint(const std::string& name);

  // Closes the running application's window (before a fatal error ends the
  // process without the platform's exit).
  static void closeWindow();
  // The platform's exit; returns only when an exit listener cancels it.
  static void exit(int exitCode);
  // What the layers above end before the window closes on the way out (set
  // by the application entry); run once by `exit` and `closeWindow`.
  static std::function<void()> beforeExit;
  // Ends the process at once with `exitCode`: what the C streams hold is
  // written out, and nothing else runs (no exit event, exit handlers or
  // static destructors, which would tear the game down outside its own
  // teardown order). Saved data needs nothing more: a save is on disk when
  // its flush returns.
  [[noreturn]] static void endProcessNow(int exitCode);

 private:
  void handle(const SDL_Event& event);
  WindowPtr window_;
  LibraryPreloader preloader_;
  bool running_ = false;
  int exitCode_ = 0;
  double nextFrame_ = 0;  // ms
};
using ApplicationPtr = std::shared_ptr<Application>;

}  // namespace kit
