// HttpEvent: the "complete" event a web request's listener receives: the
// address, the reply's HTTP status and its body as text.
//
// Depends on: kit events. Does not: hold the transfer (it has ended).
#pragma once

#include <cstdint>
#include <string>

#include "kit/events/Event.h"

namespace kit::net {

class HttpEvent : public Event {
  HELIX_CLASS(HttpEvent)
 public:
  HttpEvent(std::string url, int32_t status, std::string data)
      : Event(COMPLETE), url(std::move(url)), status(status), data(std::move(data)) {}
  std::string url;
  int32_t status;
  std::string data;
};

}  // namespace kit::net
