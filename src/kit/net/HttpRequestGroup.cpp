#include "kit/net/HttpRequestGroup.h"

#include <algorithm>

#include "kit/net/HttpClient.h"
#include "runtime/Trace.h"

namespace kit::net {

void HttpRequestGroup::add(HttpClient& client, uint64_t id, std::string url, AtEnd atEnd) {
  // One client per group: a request of another one ends the old ones first.
  if (client_ && client_ != &client) end();
  client_ = &client;
  std::erase_if(members_, [&client](const Member& m) { return !client.isPending(m.id); });
  members_.push_back({id, std::move(url), atEnd});
}

void HttpRequestGroup::end() {
  // Taken first: a trace or a handler let go here may add to the group.
  auto members = std::move(members_);
  members_.clear();
  HttpClient* client = client_;
  if (!client) return;
  for (auto& member : members) {
    if (!client->isPending(member.id)) continue;
    if (member.atEnd == AtEnd::close) {
      client->close(member.id);
      runtime::trace(runtime::Dynamic("URL request cancelled, its " + owner_ + " has ended: " + member.url));
      continue;
    }
    client->setHandler(member.id, [owner = owner_, url = std::move(member.url)](const HttpReply&) {
      runtime::trace(runtime::Dynamic("URL reply dropped, its " + owner + " has ended: " + url));
    });
  }
}

}  // namespace kit::net
