// A small HTTP server on 127.0.0.1 (a free port) for tests: it keeps every
// request exactly as received and answers each one the same way, at once,
// after a delay, when the test releases the replies, or never (the
// connection stays open until the server stops). Connections are served one
// after another on one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// How the server answers every request.
struct LoopbackReply {
  int status = 200;
  std::string body = "ok";
  std::chrono::milliseconds delay{0};
  bool silent = false;  // never answer
  bool held = false;    // answer only once release() is called
  std::string raw{};    // sent as it is in place of a reply, when not empty
};

class LoopbackHttpServer {
 public:
  using Reply = LoopbackReply;

  explicit LoopbackHttpServer(Reply reply = {});
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string url() const;
  // Every request received so far, bytes as they came.
  std::vector<std::string> requests() const;
  // Answers the requests held so far, and every later one at once.
  void release();

  // Pieces of a raw request.
  static std::string requestLine(const std::string& raw);
  static std::string body(const std::string& raw);
  // The value of a header (name in any case), or "" when it is missing.
  static std::string header(const std::string& raw, const std::string& name);

 private:
  void serve();
  void handle(int connection);
  void answer(int connection);

  Reply reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> heldOpen_;
  std::vector<int> awaitingRelease_;
  bool released_ = false;
  std::thread thread_;
};

}  // namespace testing_support
