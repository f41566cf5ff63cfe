// Window: one SDL window with its OpenGL context, its stage and the
// renderer that draws the stage into it.
//
// The window dispatches "restore" when it is restored from minimised and
// "fullscreen" when it enters full screen, whether asked to or because the
// system put it there. Its full-screen flag follows the system: a window
// that the system takes in or out of full screen says so by the time its
// stage hears of the new size, and its stage's display state says the same.
// Creation failures (no video device, no GL context) are text errors.
//
// Depends on: SDL2, libepoxy, Stage, Renderer. Does not: run the event loop
// (Application does).
#pragma once

#include <memory>
#include <string>

#include "kit/app/WindowAttributes.h"
#include "kit/display/Stage.h"
#include "kit/events/EventDispatcher.h"

struct SDL_Window;

namespace kit {

class Renderer;

class Window : public EventDispatcher {
  HELIX_CLASS(Window)
 public:
  static constexpr const char* RESTORE = "restore";
  static constexpr const char* FULLSCREEN = "fullscreen";

  explicit Window(const WindowAttributesPtr& attributes);
  ~Window() override;

  const WindowAttributesPtr& attributes() const { return attributes_; }
  const StagePtr& stage() const { return stage_; }
  Renderer& renderer() { return *renderer_; }
  SDL_Window* sdlWindow() const { return window_; }
  uint32_t id() const;

  int width() const;
  int height() const;
  std::string title() const;
  bool resizable() const;
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = fps; }

  void resize(int width, int height);
  bool fullscreen() const { return fullscreen_; }
  // Asks for full screen on the window's display (or back to windowed); the
  // flag then says what the system granted. Entering dispatches "fullscreen".
  void setFullscreen(bool on);
  // The size of the display the window is on, in device pixels.
  int displayWidth() const;
  int displayHeight() const;

  // What the GL context was created with, as the driver reports it.
  int depthBits() const;
  int stencilBits() const;
  int colorBits() const;
  int swapInterval() const;

  // Draws the stage and shows it.
  void present();
  // Frees the GL context and the SDL window; the object stays, closed.
  // Safe to call twice.
  void close();
  bool closed() const { return window_ == nullptr; }
  // Called by the event loop when SDL reports a window event.
  void onRestored();
  // Takes up a full-screen change the system made, then tells the stage.
  void onResized(int width, int height);

 private:
  WindowAttributesPtr attributes_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  StagePtr stage_;
  std::unique_ptr<Renderer> renderer_;
  // The flag from what the system reports; "fullscreen" when it turned on.
  void takeSystemFullscreen();
  double frameRate_ = 60;
  bool fullscreen_ = false;
};
using WindowPtr = std::shared_ptr<Window>;

}  // namespace kit
