/*
 * Registers the two attribute classes with the runtime, each under a dotted class name, with a
 * constructor that takes no arguments and a table tying field names to members. No logic runs
 * here: defaults come from the member initialisers in the header, and values written by name land
 * directly in the members.
 */
#include "kit/app/WindowAttributes.h"

#include "runtime/ClassBuilder.h"

namespace kit {

// A member added to the class stays out of reach by name until it gets its own line in this table.
HELIX_DEFINE_CLASS(ContextAttributes, "kit.app.ContextAttributes", runtime::Object) {
  c.constructor<>()
      .field("antialiasing", &ContextAttributes::antialiasing)
      .field("background", &ContextAttributes::background)
      .field("colorDepth", &ContextAttributes::colorDepth)
      .field("depth", &ContextAttributes::depth)
      .field("hardware", &ContextAttributes::hardware)
      .field("stencil", &ContextAttributes::stencil)
      .field("type", &ContextAttributes::type)
      .field("vsync", &ContextAttributes::vsync);
}

// `context` is registered as one field holding a shared pointer, so the graphics settings are
// reached through that object and not as names of the window attributes.
HELIX_DEFINE_CLASS(WindowAttributes, "kit.app.WindowAttributes", runtime::Object) {
  c.constructor<>()
      .field("allowHighDPI", &WindowAttributes::allowHighDPI)
      .field("alwaysOnTop", &WindowAttributes::alwaysOnTop)
      .field("borderless", &WindowAttributes::borderless)
      .field("element", &WindowAttributes::element)
      .field("frameRate", &WindowAttributes::frameRate)
      .field("fullscreen", &WindowAttributes::fullscreen)
      .field("height", &WindowAttributes::height)
      .field("hidden", &WindowAttributes::hidden)
      .field("maximized", &WindowAttributes::maximized)
      .field("minimized", &WindowAttributes::minimized)
      .field("parameters", &WindowAttributes::parameters)
      .field("resizable", &WindowAttributes::resizable)
      .field("title", &WindowAttributes::title)
      .field("width", &WindowAttributes::width)
      .field("x", &WindowAttributes::x)
      .field("y", &WindowAttributes::y)
      .field("context", &WindowAttributes::context);
}

}  // namespace kit
