// HttpRequestGroup: the requests that belong to one owner (a scene of the
// game), ended together when the owner ends, so that no reply reaches a
// handler whose owner is gone. A request that only fetches something is
// closed then; one whose sending is the point (a post, such as an
// analytics hit) goes on, running or waiting, but its handler is let go at
// once and its late reply is dropped with a trace.
//
// Depends on: the HTTP client by declaration. Does not: start requests, or
// touch the client except in add() and end() (a group may outlive it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::net {

class HttpClient;

class HttpRequestGroup {
 public:
  enum class AtEnd { close, keepSending };

  // `owner` names the owner in the traces ("scene").
  explicit HttpRequestGroup(std::string owner) : owner_(std::move(owner)) {}

  // Adds a request of the client (its id from HttpClient::start); requests
  // that have ended already leave the group here.
  void add(HttpClient& client, uint64_t id, std::string url, AtEnd atEnd);
  // Ends every request of the group that is still pending, as its AtEnd
  // says, and empties the group. Each closed request is traced.
  void end();
  // The requests the group holds (some may have ended since they were added).
  size_t size() const { return members_.size(); }

 private:
  struct Member {
    uint64_t id;
    std::string url;
    AtEnd atEnd;
  };
  std::string owner_;
  HttpClient* client_ = nullptr;
  std::vector<Member> members_;
};

}  // namespace kit::net
