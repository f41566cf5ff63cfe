/*
 * Two checks on a display, each over a connection of its own: one retries until the server
 * accepts, the other finds a window by title and scans a copy of its pixels until one is not
 * black.
 */
#include "WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

#include "WindowSearch.h"

namespace robust_testing {

bool displayAnswers(const std::string& displayName) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    if (Display* display = XOpenDisplay(displayName.c_str())) {
      XCloseDisplay(display);
      return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool windowShowsSomething(const std::string& displayName, const std::string& title) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  bool lit = false;
  if (const Window window = findWindowByTitle(display, title)) {
    XWindowAttributes attributes;
    XImage* image = nullptr;
    // XGetImage fails with BadMatch on a window that is not viewable, so an unmapped window counts
    // as showing nothing.
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
      // The mask keeps the low 24 bits: an alpha or padding byte set above them does not make a
      // black pixel count as lit.
      for (int y = 0; y < attributes.height && !lit; ++y)
        for (int x = 0; x < attributes.width && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return lit;
}

}  // namespace robust_testing
