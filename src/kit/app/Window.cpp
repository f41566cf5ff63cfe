#include "kit/app/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "kit/Lib.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "kit/system/ProcessGuard.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

HELIX_DEFINE_CLASS(Window, "kit.app.Window", EventDispatcher) {
  c.property(
       "width", [](Window& w) { return w.width(); },
       [](Window& w, const runtime::Dynamic& v) { w.resize(v.toInt(), w.height()); })
      .property(
          "height", [](Window& w) { return w.height(); },
          [](Window& w, const runtime::Dynamic& v) { w.resize(w.width(), v.toInt()); })
      .property(
          "fullscreen", [](Window& w) { return w.fullscreen(); },
          [](Window& w, const runtime::Dynamic& v) { w.setFullscreen(v.toBool()); })
      .method("resize", &Window::resize);
}

namespace {

[[noreturn]] void fail(const std::string& what) { runtime::throwText(what + ": " + SDL_GetError()); }

int position(const runtime::Dynamic& v) { return v.isNull() ? SDL_WINDOWPOS_CENTERED : v.toInt(); }

// SDL falls back on a driver without any screen when no display server can
// be reached: the game would run with a window nobody can see. Only asked
// for by name (the tests' headless runs) is such a driver right.
void refuseScreenlessDriver() {
  const char* chosen = SDL_GetCurrentVideoDriver();
  if (!chosen || (std::strcmp(chosen, "offscreen") != 0 && std::strcmp(chosen, "dummy") != 0)) return;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && std::strstr(asked, chosen)) return;
  runtime::throwText(
      "There is no display to show the game on: neither DISPLAY (X11) nor WAYLAND_DISPLAY names one that can be "
      "reached");
}

}  // namespace

Window::Window(const WindowAttributesPtr& attributes) : attributes_(attributes) {
  if (!attributes_) runtime::throwNullReference();
  const ContextAttributes& context = *runtime::checked(attributes_->context);
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("Could not start the video system");
  refuseScreenlessDriver();

  SDL_GL_ResetAttributes();
  const int channel = context.colorDepth == 16 ? 5 : 8;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, context.colorDepth == 16 ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, context.colorDepth == 32 ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, context.depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, context.stencil ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (context.antialiasing > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, context.antialiasing);
  }
  if (context.hardware) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (attributes_->resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (attributes_->borderless) flags |= SDL_WINDOW_BORDERLESS;
  flags |= attributes_->hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (attributes_->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (attributes_->maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (attributes_->minimized) flags |= SDL_WINDOW_MINIMIZED;
  if (attributes_->alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (attributes_->allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;

  window_ = SDL_CreateWindow(attributes_->title.c_str(), position(attributes_->x), position(attributes_->y),
                             attributes_->width, attributes_->height, flags);
  if (!window_) fail("Could not create the window");
  // The display is open now; a loss of it ends the game with a message.
  process::claimDisplayErrors();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    fail("Could not create the OpenGL context");
  }
  GLTexture::contextCreated();
  // Without vsync support the frame-rate limiter of the event loop still paces frames.
  if (context.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  if (!context.vsync) SDL_GL_SetSwapInterval(0);

  frameRate_ = attributes_->frameRate;
  fullscreen_ = attributes_->fullscreen;
  stage_ = Stage::create(width(), height(), this);
  stage_->color = context.background.isNull() ? 0 : context.background.toInt();
  stage_->addChild(Lib::current());
  renderer_ = std::make_unique<Renderer>();
  // Its context stays current: images are drawn into with it.
  Renderer::setForImages(renderer_.get());
}

Window::~Window() {
  close();
  if (stage_) stage_->windowDestroyed();
}

void Window::close() {
  if (!window_) return;
  const auto& root = Lib::current();
  if (root->parent() == stage_.get()) stage_->removeChild(root);
  SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();
  GLTexture::contextDestroyed();
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  context_ = nullptr;
}

uint32_t Window::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

std::string Window::title() const { return window_ ? SDL_GetWindowTitle(window_) : ""; }

bool Window::resizable() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE) != 0; }

void Window::resize(int w, int h) {
  if (!window_) return;
  // A zero or negative size is not a window SDL can make; keep one pixel.
  SDL_SetWindowSize(window_, std::max(w, 1), std::max(h, 1));
  stage_->stageWidth = width();
  stage_->stageHeight = height();
}

void Window::setFullscreen(bool on) {
  if (on == fullscreen_ || !window_) return;
  // A refusal leaves the window as it was; the flag below says so.
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  takeSystemFullscreen();
}

void Window::takeSystemFullscreen() {
  if (!window_) return;
  const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (now == fullscreen_) return;
  fullscreen_ = now;
  // The stage's state follows; it asks back, which is a no-op now.
  if (stage_) stage_->setDisplayState(now ? Stage::FULL_SCREEN_INTERACTIVE : Stage::NORMAL);
  if (now) dispatchEvent(std::make_shared<Event>(FULLSCREEN));
}

int Window::displayWidth() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return width();
  return mode.w;
}

int Window::displayHeight() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return height();
  return mode.h;
}

int Window::depthBits() const {
  int v = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &v);
  return v;
}

int Window::stencilBits() const {
  int v = 0;
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &v);
  return v;
}

int Window::colorBits() const {
  int r = 0, g = 0, b = 0, a = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
  return r + g + b + a;
}

int Window::swapInterval() const { return SDL_GL_GetSwapInterval(); }

void Window::present() {
  if (!window_) return;
  SDL_GL_MakeCurrent(window_, context_);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  renderer_->render(*stage_, w, h, 0xFF000000u | static_cast<uint32_t>(stage_->color));
  SDL_GL_SwapWindow(window_);
  // A window without a real swap (the offscreen driver's pbuffer) hands
  // the driver nothing: a software driver would pile up frame after frame
  // of commands, tens of megabytes, until its store is full.
  glFlush();
}

void Window::onRestored() { dispatchEvent(std::make_shared<Event>(RESTORE)); }

void Window::onResized(int w, int h) {
  takeSystemFullscreen();
  stage_->resize(w, h);
}

}  // namespace kit
