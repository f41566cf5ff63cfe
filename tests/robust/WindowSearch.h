// Finding a top-level window of an X display by its title. Xlib's header
// defines macros (None, Status, Bool) that clash with other code: only the
// files built on their own include this.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace robust_testing {

// The window with this title among `parent`'s descendants (the root's when
// none is given), searched depth first; 0 when there is none.
inline Window findWindowByTitle(Display* display, const std::string& title, Window parent = 0) {
  if (!parent) parent = DefaultRootWindow(display);
  Window root = 0, parentOut = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (!found) found = findWindowByTitle(display, title, children[i]);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace robust_testing
