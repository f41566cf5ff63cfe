#include "kit/app/Application.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "kit/input/SdlInput.h"
#include "kit/media/AudioDevice.h"
#include "kit/net/HttpClient.h"
#include "kit/system/Future.h"
#include "kit/system/ProcessGuard.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/FreedMemory.h"
#include "runtime/Trace.h"

namespace kit {

HELIX_DEFINE_CLASS(Application, "kit.app.Application", EventDispatcher) {
  c.readOnly("meta", &Application::meta)
      .property(
          "window", [](Application& a) { return a.window() ? runtime::Dynamic(a.window()) : runtime::Dynamic(); },
          [](Application&, const runtime::Dynamic&) { runtime::throwText("Field window is read-only"); })
      .method("quit", &Application::quit);
}

namespace {
Application* running = nullptr;
std::map<std::string, Application::EntryPoint>& entryPoints() {
  static std::map<std::string, Application::EntryPoint> registry;
  return registry;
}
}  // namespace

Application::Application() {
  if (!running) running = this;
}

Application::~Application() {
  if (window_) window_->close();
  if (running == this) running = nullptr;
}

Application* Application::current() { return running; }

const WindowPtr& Application::createWindow(const WindowAttributesPtr& attributes) {
  window_ = std::make_shared<Window>(attributes);
  return window_;
}

void Application::registerEntryPoint(const std::string& name, EntryPoint entry) {
  entryPoints()[name] = std::move(entry);
}

Application::EntryPoint Application::entryPoint(const std::string& name) {
  auto at = entryPoints().find(name);
  return at == entryPoints().end() ? EntryPoint() : at->second;
}

void Application::quit(int exitCode) {
  exitCode_ = exitCode;
  running_ = false;
}

void Application::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    quit(0);
    return;
  }
  // Input goes to the stage of the one window (joysticks need none).
  if (input::dispatchSdlEvent(event, window_ ? window_->stage().get() : nullptr)) return;
  if (event.type != SDL_WINDOWEVENT || !window_ || event.window.windowID != window_->id()) return;
  const auto& stage = window_->stage();
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: stage->dispatchEvent(std::make_shared<Event>(Event::ACTIVATE)); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: stage->dispatchEvent(std::make_shared<Event>(Event::DEACTIVATE)); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: window_->onResized(event.window.data1, event.window.data2); break;
    case SDL_WINDOWEVENT_RESTORED: window_->onRestored(); break;
    case SDL_WINDOWEVENT_CLOSE: quit(0); break;
    default: break;
  }
}

namespace {

// A script-level error leaving a part of a frame ends that part's work
// only: the rest of the frame and the next frame run normally.
template <class Work>
void inFrameGuard(Work&& work) {
  try {
    work();
  } catch (const runtime::Error& e) {
    runtime::trace("Error in frame: " + e.value().toString());
  }
}

}  // namespace

bool Application::frame(bool present) {
  SDL_Event event;
  // Each event on its own: a listener that fails on one loses no other.
  while (SDL_PollEvent(&event)) inFrameGuard([&] { handle(event); });
  // A termination signal ends the game as the close button does.
  if (process::terminationRequested()) quit(0);
  if (!running_) return false;
  // The freed heap a scene switch asked to hand back goes now, outside the
  // frame that switched.
  runtime::collectDueGarbage();
  // Sounds that ended since the last frame report it here, on this thread.
  inFrameGuard([] { AudioDevice::poll(); });
  // Finished web requests reach their listeners here, on this thread.
  inFrameGuard([] { net::HttpClient::pumpShared(); });
  // Work queued for later (images loading for a future) settles here.
  inFrameGuard([] { Future::pump(); });
  inFrameGuard([&] { preloader_.step(); });
  if (window_) {
    inFrameGuard([&] { window_->stage()->broadcastEnterFrame(); });
    if (present) window_->present();
  }
  return running_;
}

void Application::beginFrames() {
  running_ = true;
  exitCode_ = 0;
}

int Application::exec() {
  beginFrames();
  nextFrame_ = static_cast<double>(SDL_GetTicks64());
  while (frame()) {
    // vsync alone would run at the display's rate; the window's frame rate
    // is the target.
    const double fps = window_ && window_->frameRate() > 0 ? window_->frameRate() : 60;
    const double now = static_cast<double>(SDL_GetTicks64());
    nextFrame_ += 1000.0 / fps;
    if (nextFrame_ > now) {
      SDL_Delay(static_cast<Uint32>(nextFrame_ - now));
    } else if (now - nextFrame_ > 100) {
      nextFrame_ = now;  // far behind: do not try to catch up
    }
  }
  return exitCode_;
}

std::function<void()> Application::beforeExit;

namespace {

void runBeforeExit() {
  // Moved out first: it runs once, however the process ends.
  const auto teardown = std::move(Application::beforeExit);
  Application::beforeExit = nullptr;
  if (!teardown) return;
  // The process ends whatever happens here: a failure is said, not thrown.
  try {
    teardown();
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "Error while ending the game: %s\n", e.value().toString().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error while ending the game: %s\n", e.what());
  }
}

}  // namespace

void Application::closeWindow() {
  runBeforeExit();
  if (running && running->window_) running->window_->close();
}

void Application::exit(int exitCode) {
  if (running) {
    auto event = std::make_shared<Event>(EXIT, false, true);
    running->dispatchEvent(event);
    if (event->isDefaultPrevented()) return;
  }
  runBeforeExit();
  if (running && running->window_) running->window_->close();
  SDL_Quit();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(exitCode);
}

void Application::endProcessNow(int exitCode) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exitCode);
}

}  // namespace kit
