/*
 * Registers the event with the runtime as an Event whose three values are read-only.
 */
#include "kit/net/HttpEvent.h"

#include "runtime/ClassBuilder.h"

namespace kit::net {

HELIX_DEFINE_CLASS(HttpEvent, "kit.net.HttpEvent", Event) {
  c.readOnly("url", &HttpEvent::url).readOnly("status", &HttpEvent::status).readOnly("data", &HttpEvent::data);
}

}  // namespace kit::net
