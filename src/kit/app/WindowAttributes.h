// The attributes a window and its graphics context are created with. Both
// are reachable by name, so an application can copy the fields of a
// configuration object into whichever of the two has a field of that name.
//
// Depends on: runtime. Does not: create anything (Application does).
#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"

namespace kit {

class ContextAttributes : public runtime::Object {
  HELIX_CLASS(ContextAttributes)
 public:
  int antialiasing = 0;
  runtime::Dynamic background;  // 24-bit RGB, or null for the default (black)
  int colorDepth = 32;
  bool depth = true;
  bool hardware = true;
  bool stencil = true;
  runtime::Dynamic type;  // null: the default GL context
  bool vsync = false;
};
using ContextAttributesPtr = std::shared_ptr<ContextAttributes>;

class WindowAttributes : public runtime::Object {
  HELIX_CLASS(WindowAttributes)
 public:
  bool allowHighDPI = false;
  bool alwaysOnTop = false;
  bool borderless = false;
  runtime::Dynamic element;
  double frameRate = 60;
  bool fullscreen = false;
  int height = 0;
  bool hidden = false;
  bool maximized = false;
  bool minimized = false;
  runtime::Dynamic parameters;
  bool resizable = true;
  std::string title;
  int width = 0;
  runtime::Dynamic x, y;  // null: centred
  ContextAttributesPtr context = std::make_shared<ContextAttributes>();
};
using WindowAttributesPtr = std::shared_ptr<WindowAttributes>;

}  // namespace kit
