// HttpClient: HTTP requests driven from the main loop without blocking it.
// Transfers run on libcurl's multi interface; `pump()` (once per frame, from
// the application's loop) moves them on and delivers each finished reply to
// its handler on the calling thread. Every request has its own timeout and a
// limit on the reply's size; at most `maxInFlight()` run at once, and the
// requests started beyond them wait in order for a free place (at most
// `maxWaiting()` of them), so that a few slow transfers delay the others
// instead of losing them. Closing a request, or the client, never waits on
// the network: a name lookup under way is abandoned.
//
// Depends on: libcurl, loaded when the first client is made (CurlLibrary,
// in the .cpp only). Does not: follow redirects, speak anything but http
// and https, or keep cookies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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
  long status = 0;  // the HTTP status, 0 when no reply came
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

  // The client the application pumps, made (and the HTTP library loaded
  // and started) when something first asks for it. A client whose library
  // cannot be loaded refuses every request with a text error that says why.
  static HttpClient& shared();
  // Pumps the shared client if it was made: a game that sends nothing never
  // starts the HTTP library and its TLS stack.
  static void pumpShared();
  static bool sharedMade();

  // Starts the transfer, or queues it when maxInFlight() already run, and
  // returns its id. A URL that is not http or https is a text error; 0 when
  // maxWaiting() requests already wait (nothing is kept then).
  Id start(const HttpRequest& request, Handler onDone);
  // Cancels the request, running or waiting; its handler is never called.
  void close(Id id);
  void closeAll();
  // Gives a running or waiting request another handler (none for none),
  // letting the old one go at once; false when the request has ended.
  bool setHandler(Id id, Handler onDone);
  // Whether the request runs, waits, or has finished with its handler
  // still to be called.
  bool isPending(Id id) const;
  // Moves every transfer on without waiting, starts waiting requests as
  // places free up and calls the handlers of the finished ones. A handler
  // may start, close or re-handle requests.
  void pump();
  size_t inFlight() const;
  size_t waiting() const;

  size_t maxInFlight() const { return maxInFlight_; }
  void setMaxInFlight(size_t count) { maxInFlight_ = count; }
  size_t maxWaiting() const { return maxWaiting_; }
  void setMaxWaiting(size_t count) { maxWaiting_ = count; }

  // One request, running, waiting or finished (defined in the .cpp).
  struct Transfer;

 private:
  // Hands the transfer to curl; false when curl cannot take it.
  bool launch(Transfer& transfer);
  // Launches waiting requests while there is room.
  void startWaiting();
  Transfer* find(Id id) const;

  void* multi_;
  std::vector<std::unique_ptr<Transfer>> transfers_;  // running
  std::deque<std::unique_ptr<Transfer>> waiting_;     // in the order started
  // Finished transfers whose handlers the next or the current pump calls.
  std::vector<std::unique_ptr<Transfer>> delivering_;
  Id nextId_ = 1;
  size_t maxInFlight_ = 8;
  size_t maxWaiting_ = 64;
  bool pumping_ = false;
};

// Whether the URL names the http or https scheme (any case) and a host.
bool isHttpUrl(const std::string& url);

}  // namespace kit::net
