// The script API's web requests, browser links and analytics hits. The
// transfers run in the kit's HTTP client, pumped by the application's loop;
// every listener is called from there and a failure in it is traced.
#include <chrono>
#include <optional>
#include <string>

#include "com/quorvel/api/ScriptWeb.h"
#include "com/quorvel/settings/Config.h"

#include "com/quorvel/behavior/Script.h"
#include "kit/display/BitmapData.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpEvent.h"
#include "kit/net/HttpRequestGroup.h"
#include "kit/net/UrlOpener.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;
using Clock = std::chrono::steady_clock;
using AtSceneEnd = kit::net::HttpRequestGroup::AtEnd;

namespace {

// A posted request's reply reaches its listener only this long after the
// call; later replies are dropped.
constexpr auto LISTENER_WINDOW = std::chrono::milliseconds(500);
// Each transfer's own limit: a slow or silent server ends here, never in a
// frame.
constexpr long REQUEST_TIMEOUT_MS = 10000;
constexpr size_t REPLY_LIMIT = size_t{1} << 20;
// An image reply may be larger; what it decodes to is bounded by the
// image's own size limits, which are checked from its header first.
constexpr size_t IMAGE_LIMIT = size_t{16} << 20;

// The script's text as URL variables (name=value pairs joined by "&",
// percent-decoded), written back as a form body in the same order with
// every reserved byte percent-encoded (a blank as %20).
std::string formBody(const std::string& text) {
  std::string body;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    if (equals == std::string::npos) runtime::throwText("Not a name=value pair in URL variables: " + pair);
    if (!body.empty()) body += '&';
    body += kit::net::percentEncode(kit::net::percentDecode(pair.substr(0, equals))) + '=' +
            kit::net::percentEncode(kit::net::percentDecode(pair.substr(equals + 1)));
  }
  return body;
}

void callListener(const Dynamic& listener, const kit::net::HttpReply& reply) {
  if (!listener.isFunction()) return;
  auto event = std::make_shared<kit::net::HttpEvent>(reply.url, static_cast<int32_t>(reply.status), reply.body);
  try {
    listener(Dynamic(event));
  } catch (const runtime::Error& e) {
    runtime::trace(Dynamic("Error in the listener of " + reply.url + ": " + e.value().toString()));
  }
}

// Whether the reply is one a listener should see; traces why not.
bool arrived(const kit::net::HttpReply& reply) {
  if (!reply.ok()) {
    runtime::trace(Dynamic("URL request failed: " + reply.url + ": " + reply.error));
    return false;
  }
  if (reply.status >= 400) {
    runtime::trace(Dynamic("URL request failed: " + reply.url + ": HTTP status " + std::to_string(reply.status)));
    return false;
  }
  return true;
}

// Starts a transfer for the loaded scene, which ends it with its clean-up
// (see HttpRequestGroup); a text error when the address is not http(s).
// A request beyond the client's places waits for one; beyond its waiting
// places it is dropped with a trace.
void startRequest(const std::string& method, const std::string& url, std::optional<std::string> body, size_t replyLimit,
                  AtSceneEnd atSceneEnd, kit::net::HttpClient::Handler onDone) {
  kit::net::HttpRequest request;
  request.method = method;
  request.url = url;
  request.body = std::move(body);
  request.timeoutMs = REQUEST_TIMEOUT_MS;
  request.maxReplyBytes = replyLimit;
  auto& client = kit::net::HttpClient::shared();
  const auto id = client.start(request, std::move(onDone));
  if (id == 0) {
    runtime::trace(
        Dynamic("URL request dropped: " + std::to_string(client.waiting()) + " requests already waiting: " + url));
    return;
  }
  Script::s.sceneRequests.add(client, id, url, atSceneEnd);
}

Dynamic defaultListener() {
  return Dynamic::function([](runtime::Args args) {
    ScriptWeb::defaultURLHandler(args.size() > 0 ? args[0] : Dynamic());
    return Dynamic();
  });
}

// Step 5 of starting a request: a text error is traced, any other error
// passes on.
template <class F>
void guardedStart(F&& start) {
  try {
    start();
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    runtime::trace(Dynamic("Cannot open URL."));
  }
}

std::string settingText(const Dynamic& setting) { return setting.isString() ? setting.asString() : std::string(); }

}  // namespace

void ScriptWeb::postToURL(const std::string& url, const Dynamic& data, const Dynamic& fn) {
  const Dynamic listener = fn.isNull() ? defaultListener() : fn;
  guardedStart([&] {
    std::optional<std::string> body;
    if (!data.isNull()) body = formBody(data.toString());
    const auto deadline = Clock::now() + LISTENER_WINDOW;
    // What is posted still goes out after the scene ends (analytics hits
    // are sent right before a switch); only the reply is not delivered.
    startRequest("POST", url, std::move(body), REPLY_LIMIT, AtSceneEnd::keepSending,
                 [listener, deadline](const kit::net::HttpReply& reply) {
                   if (Clock::now() > deadline) return;
                   if (arrived(reply)) callListener(listener, reply);
                 });
  });
}

void ScriptWeb::visitURL(const std::string& url, const Dynamic& fn) {
  const Dynamic listener = fn.isNull() ? defaultListener() : fn;
  guardedStart([&] {
    startRequest("GET", url, std::nullopt, REPLY_LIMIT, AtSceneEnd::close,
                 [listener](const kit::net::HttpReply& reply) {
                   if (arrived(reply)) callListener(listener, reply);
                 });
  });
}

void ScriptWeb::defaultURLHandler(const Dynamic& event) {
  std::string what = "(no request)";
  if (event.isObject())
    if (auto reply = std::dynamic_pointer_cast<kit::net::HttpEvent>(event.asObject()))
      what = reply->url + " (HTTP " + std::to_string(reply->status) + ")";
  runtime::trace(Dynamic("Visited URL: " + what));
}

void ScriptWeb::openURLInBrowser(const std::string& url) {
  std::string why;
  const auto safe = kit::net::safeBrowserUrl(url, &why);
  if (!safe) {
    runtime::trace(Dynamic("Cannot open URL in the browser (" + why + "): " + kit::net::percentEncode(url)));
    return;
  }
  if (!kit::net::UrlOpener::current().open(*safe)) runtime::trace(Dynamic("Could not start the browser for " + *safe));
}

void ScriptWeb::simpleTweet(const std::string& message, const std::string& hashtag) {
  openURLInBrowser(settingText(settings::Config::s.shareStatusPage) +
                   "/home?status=" + kit::net::percentEncode(message + " " + hashtag));
}

std::string ScriptWeb::gameURL() { return settingText(settings::Config::s.gamePage); }

ScriptWeb::ShareSettings ScriptWeb::shareSettings() {
  const auto& config = settings::Config::s;
  return {settingText(config.sharePage), settingText(config.shareStatusPage), settingText(config.makerHandle)};
}

void ScriptWeb::loadImageFromURL(const std::string& url, const Dynamic& fn) {
  guardedStart([&] {
    startRequest("GET", url, std::nullopt, IMAGE_LIMIT, AtSceneEnd::close, [fn](const kit::net::HttpReply& reply) {
      if (!arrived(reply)) return;
      const auto* bytes = reinterpret_cast<const uint8_t*>(reply.body.data());
      kit::BitmapDataPtr image;
      try {
        image = kit::BitmapData::fromBytes({bytes, reply.body.size()});
      } catch (const runtime::Error& e) {
        if (!e.isText()) throw;
        runtime::trace(Dynamic("loadImageFromURL: " + e.value().toString() + ": " + reply.url));
        return;
      }
      if (!image) {
        runtime::trace(Dynamic("loadImageFromURL: not an image: " + reply.url));
        return;
      }
      if (!fn.isFunction()) return;
      try {
        fn(Dynamic(image));
      } catch (const runtime::Error& e) {
        runtime::trace(Dynamic("Error in the listener of " + reply.url + ": " + e.value().toString()));
      }
    });
  });
}

std::string ScriptWeb::analyticsHit(const std::string& action, const std::string& label) {
  return "v=1&t=event&tid=" + kit::net::percentEncode(settingText(settings::Config::s.analyticsTid)) +
         "&cid=" + kit::net::percentEncode(settingText(settings::Config::s.analyticsCid)) +
         "&ec=Vedad%20Azirorid&ea=" + action + "&el=" + label + "&ds=PC%20desktop";
}

void ScriptWeb::sendAnalyticsHit(const std::string& action, const std::string& label) {
  const std::string collector = settingText(settings::Config::s.analyticsCollector);
  if (collector.empty()) return;
  postToURL(collector + "/collect", Dynamic(analyticsHit(action, label)),
            Dynamic::function([](runtime::Args) { return Dynamic(); }));
}

void ScriptWeb::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("postToURL", &ScriptWeb::postToURL)
      .staticMethod("visitURL", &ScriptWeb::visitURL)
      .staticMethod("defaultURLHandler", &ScriptWeb::defaultURLHandler)
      .staticMethod("openURLInBrowser", &ScriptWeb::openURLInBrowser)
      .staticMethod("simpleTweet", &ScriptWeb::simpleTweet)
      .staticMethod("gameURL", &ScriptWeb::gameURL)
      .staticMethod("loadImageFromURL", &ScriptWeb::loadImageFromURL)
      .staticMethod("analyticsHit", &ScriptWeb::analyticsHit)
      .staticMethod("sendAnalyticsHit", &ScriptWeb::sendAnalyticsHit);
}

}  // namespace quorvel::api
