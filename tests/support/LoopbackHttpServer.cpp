/*
 * Serves connections one at a time on a background thread: serve() accepts one, handle() reads and
 * records its request, and answer() sends the reply and closes it, unless the reply settings park
 * the descriptor in heldOpen_ or awaitingRelease_. release() answers parked connections on its
 * caller's thread, so mutex_ guards requests_, released_ and awaitingRelease_. heldOpen_ needs no
 * lock: the server thread fills it, and the destructor reads it after the join. The waits watch
 * stopping_, which lets that join finish soon.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace testing_support {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Waits for the descriptor to be readable, checking `stopping` now and then.
bool readable(int fd, const std::atomic<bool>& stopping) {
  // The 20 ms timeout bounds how long a raised flag goes unseen. A timeout polls again; an error
  // ends the wait as "not readable".
  while (!stopping) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 20);
    if (ready > 0) return true;
    if (ready < 0) return false;
  }
  return false;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Reply reply) : reply_(std::move(reply)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes the system choose a free port, which getsockname() reads back for url().
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
    throw std::runtime_error("bind or listen failed");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, because serve() uses listener_ at once.
  thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // The flag comes before the join, or serve() would wait on; the descriptors are closed once no
  // server thread can use them.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  for (int fd : heldOpen_) ::close(fd);
  for (int fd : awaitingRelease_) ::close(fd);
  ::close(listener_);
}

std::string LoopbackHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::serve() {
  while (readable(listener_, stopping_)) {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection >= 0) handle(connection);
  }
}

void LoopbackHttpServer::handle(int connection) {
  std::string raw;
  size_t expected = std::string::npos;
  char buffer[4096];
  // Until the blank line arrives `expected` is npos, so reading goes on. Headers ending at offset
  // 60 with Content-Length 5 make it 60 + 4 + 5 = 69 bytes.
  while (raw.size() < expected && readable(connection, stopping_)) {
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    raw.append(buffer, static_cast<size_t>(got));
    const size_t headersEnd = raw.find("\r\n\r\n");
    if (headersEnd != std::string::npos && expected == std::string::npos) {
      const std::string length = header(raw, "Content-Length");
      expected = headersEnd + 4 + (length.empty() ? 0 : std::stoul(length));
    }
  }
  {
    std::lock_guard lock(mutex_);
    // Recorded before the reply, so a client that has its answer finds its request in requests().
    requests_.push_back(raw);
  }
  if (reply_.silent) {
    heldOpen_.push_back(connection);
    return;
  }
  if (reply_.held) {
    std::lock_guard lock(mutex_);
    // Tested and parked under one lock, so release() cannot run in between and leave this
    // connection parked.
    if (!released_) {
      awaitingRelease_.push_back(connection);
      return;
    }
  }
  answer(connection);
}

void LoopbackHttpServer::release() {
  std::vector<int> held;
  {
    std::lock_guard lock(mutex_);
    released_ = true;
    // Taken out under the lock and answered outside it, since answer() may sleep.
    held.swap(awaitingRelease_);
  }
  for (int connection : held) answer(connection);
}

void LoopbackHttpServer::answer(int connection) {
  const auto end = std::chrono::steady_clock::now() + reply_.delay;
  while (!stopping_ && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string text = !reply_.raw.empty()
                               ? reply_.raw
                               : "HTTP/1.1 " + std::to_string(reply_.status) +
                                     " Status\r\nContent-Length: " + std::to_string(reply_.body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + reply_.body;
  (void)::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
  ::close(connection);
}

std::string LoopbackHttpServer::requestLine(const std::string& raw) { return raw.substr(0, raw.find("\r\n")); }

std::string LoopbackHttpServer::body(const std::string& raw) {
  const size_t headersEnd = raw.find("\r\n\r\n");
  return headersEnd == std::string::npos ? std::string() : raw.substr(headersEnd + 4);
}

std::string LoopbackHttpServer::header(const std::string& raw, const std::string& name) {
  const std::string wanted = lower(name) + ":";
  const size_t headersEnd = raw.find("\r\n\r\n");
  size_t line = raw.find("\r\n");
  // Begins at the end of the request line and stops at the blank line, so neither that line nor
  // the body is taken for a header.
  while (line != std::string::npos && line < headersEnd) {
    const size_t start = line + 2;
    const size_t end = raw.find("\r\n", start);
    const std::string text = raw.substr(start, end - start);
    if (lower(text).rfind(wanted, 0) == 0) {
      std::string value = text.substr(wanted.size());
      value.erase(0, value.find_first_not_of(' '));
      return value;
    }
    line = end;
  }
  return "";
}

}  // namespace testing_support
