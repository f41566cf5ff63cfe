// ScriptWeb: the script API's operations on web requests, browser links and
// analytics hits (ScriptWeb.cpp), registered by name on the Script class by
// describe(); the game's scripts reach them unqualified through the bases in
// GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior

namespace quorvel::api {

struct ScriptWeb {
  // Requests run without blocking a frame; their listeners are called from
  // the application's loop with the completion event, never thrown into.
  // Only http and https addresses are sent; a text error while starting
  // traces "Cannot open URL.". A null data text posts no body; a null
  // listener is defaultURLHandler. A posted request's reply reaches the
  // listener only within 500 ms of the call; the transfer itself runs to its
  // own timeout, whatever the pause does.
  // Every request belongs to the loaded scene, whose clean-up ends it: a
  // visit or an image load is closed; a post still goes out (running or
  // waiting), but its listener is let go and a later reply is dropped with
  // a trace. A request beyond the HTTP client's places in flight waits for
  // one in order; beyond its waiting places it is dropped with a trace.
  static void postToURL(const std::string& url, const runtime::Dynamic& data, const runtime::Dynamic& fn);
  static void visitURL(const std::string& url, const runtime::Dynamic& fn);
  // Traces "Visited URL: " with the address and the status.
  static void defaultURLHandler(const runtime::Dynamic& event);
  // Opens only a safe http(s) address (see kit::net::safeBrowserUrl);
  // anything else is refused and traced.
  static void openURLInBrowser(const std::string& url);
  // The status page with the message, a blank and the hashtag encoded as
  // one value.
  static void simpleTweet(const std::string& message, const std::string& hashtag);
  // The game's web page, as configured.
  static std::string gameURL();
  // The configured share page, status page and maker's handle ("" for a
  // setting that is no text). Only for the game's C++ scripts, which make
  // their share links of them.
  struct ShareSettings {
    std::string sharePage;
    std::string statusPage;
    std::string makerHandle;
  };
  static ShareSettings shareSettings();
  // fn gets the image's bitmap data; a reply that is not an image is traced.
  static void loadImageFromURL(const std::string& url, const runtime::Dynamic& fn);
  // The analytics hit's text for an event action and label (already
  // percent-encoded, as the game writes them), with the configured ids;
  // sendAnalyticsHit posts it to the configured collector's "/collect", or
  // does nothing when the collector address is empty.
  static std::string analyticsHit(const std::string& action, const std::string& label);
  static void sendAnalyticsHit(const std::string& action, const std::string& label);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
