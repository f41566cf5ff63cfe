#include "kit/system/ErrorBox.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "kit/system/ProcessGuard.h"

namespace kit {

namespace {

// Whether the game's own window was asked to close (its close button, or a
// quit request) since the last look.
bool windowAskedToClose() {
  SDL_PumpEvents();
  SDL_Event event;
  if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
  return false;
}

}  // namespace

bool headless() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x && *x) && !(wayland && *wayland);
}

void showErrorBox(const std::string& title, const std::string& message) {
  // Written to standard error as well: the box is gone once closed, and a
  // box that cannot be shown leaves only this.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  std::fflush(stderr);
  if (headless()) return;
  // SDL's box runs a loop of its own (in a child process, under X11 and
  // Wayland) and the game's window hears nothing meanwhile: with the box
  // waited for on a thread of its own, the window's close request is
  // watched here and ends the box as its button does.
  const bool windowOpen = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentWindow() != nullptr;
  std::atomic<bool> closed{false};
  std::string failure;
  auto show = [&] {
    process::BoxProcess boxProcess;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
      failure = SDL_GetError();
    closed = true;
  };
  std::optional<std::thread> box;
  if (windowOpen) {
    try {
      box.emplace(show);
    } catch (const std::exception&) {
      // No thread could start (too few processes or too little memory
      // left): the box is waited for here, and the window's close button
      // does nothing meanwhile.
    }
  }
  if (!box) {
    show();
  } else {
    bool ended = false;
    while (!closed) {
      if (!ended && windowAskedToClose()) {
        process::endChildren();
        ended = true;
      }
      SDL_Delay(20);
    }
    box->join();
    if (ended) return;
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "The error box could not be shown: %s\n", failure.c_str());
    std::fflush(stderr);
  }
}

}  // namespace kit
