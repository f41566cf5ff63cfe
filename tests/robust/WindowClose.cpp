/*
 * Opens its own connection to the named display, finds the window by title, sends it a
 * WM_DELETE_WINDOW client message and closes the connection again.
 */
#include "WindowClose.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

#include "WindowSearch.h"

namespace robust_testing {

bool askWindowToClose(const std::string& displayName, const std::string& title) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  const Window window = findWindowByTitle(display, title);
  if (window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the event to the client that created the window, whatever
    // events that client selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return window != 0;
}

}  // namespace robust_testing
