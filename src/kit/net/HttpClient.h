// HttpClient: HTTP requests driven from the main loop without blocking it.
// Transfers run on libcurl's multi interface; `pump()` (once per frame, from
// the application's loop) moves them on and delivers each finished reply to
// its handler on the calling thread. Every request has its own timeout and a
// limit on the reply's size; at most `maxInFlight()` run at once.
//
// Depends on: libcurl (in the .cpp only). Does not: follow redirects, speak
// anything but http and https, or keep cookies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::net {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  // The form body of a POST; none sends a POST without a body.
  std::optional<std::string> body;
  long timeoutMs = 10000;
  size_t maxReplyBytes = 1 << 20;
};

struct HttpReply {
  std::string url;
  long status = 0;    // the HTTP status, 0 when no reply came
  std::string body;
  std::string error;  // empty when the transfer finished
  bool ok() const { return error.empty(); }
};

class HttpClient {
 public:
  using Id = uint64_t;
  using Handler = std::function<void(const HttpReply&)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client the application pumps.
  static HttpClient& shared();

  // Starts the transfer and returns its id. A URL that is not http or https
  // is a text error; 0 when the client already runs maxInFlight() requests
  // (nothing is started then).
  Id start(const HttpRequest& request, Handler onDone);
  // Cancels the transfer; its handler is never called.
  void close(Id id);
  void closeAll();
  // Moves every transfer on without waiting and calls the handlers of the
  // finished ones. A handler may start or close requests.
  void pump();
  size_t inFlight() const;

  size_t maxInFlight() const { return maxInFlight_; }
  void setMaxInFlight(size_t count) { maxInFlight_ = count; }

 // One running request (defined in the .cpp).
  struct Transfer;

 private:
  void* multi_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  Id nextId_ = 1;
  size_t maxInFlight_ = 8;
};

// Whether the URL names the http or https scheme (any case) and a host.
bool isHttpUrl(const std::string& url);

}  // namespace kit::net
