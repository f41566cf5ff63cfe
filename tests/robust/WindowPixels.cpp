#include "WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "WindowSearch.h"

namespace robust_testing {

bool windowShowsSomething(const std::string& displayName, const std::string& title) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  bool lit = false;
  if (const Window window = findWindowByTitle(display, title)) {
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
      for (int y = 0; y < attributes.height && !lit; ++y)
        for (int x = 0; x < attributes.width && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return lit;
}

}  // namespace robust_testing
