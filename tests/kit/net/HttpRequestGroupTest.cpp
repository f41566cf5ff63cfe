// A group's end against a server that holds its replies: fetches are
// closed and traced, posts still go out without their handlers, whose late
// replies are traced, and what the handlers held is freed at the end.
#include "kit/net/HttpRequestGroup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "kit/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/TraceCapture.h"

namespace {

using kit::net::HttpClient;
using kit::net::HttpReply;
using kit::net::HttpRequest;
using kit::net::HttpRequestGroup;
using testing_support::LoopbackHttpServer;
using testing_support::TraceCapture;

HttpRequest requestOf(const std::string& method, const std::string& url) {
  HttpRequest r;
  r.method = method;
  r.url = url;
  return r;
}

// Keeps pumping the client until done() holds. After ten seconds it gives up and returns just the
// same, so a caller learns of a timeout only from the expectations that follow.
void pumpUntil(HttpClient& client, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) {
    client.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(HttpRequestGroup, ItsEndClosesTheFetchesAndLetsThePostsGoOutWithoutTheirHandlers) {
  LoopbackHttpServer server({200, "", {}, false, true});
  HttpClient client;
  // With two places, the GET for /page and the POST for /collect fill the client, which leaves
  // /late in its queue.
  client.setMaxInFlight(2);
  HttpRequestGroup group("scene");
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  int handled = 0;
  // The factory captures by reference, but each handler it makes holds its own copy of the shared
  // pointer. It must be called before held.reset(): a later handler would copy a null pointer, and
  // watch would say nothing about it.
  auto handler = [&held, &handled] { return [held, &handled](const HttpReply&) { ++handled; }; };
  const std::string page = server.url() + "/page", hit = server.url() + "/collect", late = server.url() + "/late";
  group.add(client, client.start(requestOf("GET", page), handler()), page, HttpRequestGroup::AtEnd::close);
  group.add(client, client.start(requestOf("POST", hit), handler()), hit, HttpRequestGroup::AtEnd::keepSending);
  // No place left: this post waits, and must still go out after the end.
  group.add(client, client.start(requestOf("POST", late), handler()), late, HttpRequestGroup::AtEnd::keepSending);
  // From here the handlers' copies alone keep the int alive, so watch expires when the last of
  // them is destroyed.
  held.reset();
  pumpUntil(client, [&] { return server.requests().size() == 2; });

  TraceCapture traces;
  group.end();
  EXPECT_EQ(group.size(), 0u);
  EXPECT_TRUE(watch.expired()) << "no handler of the group is kept";
  EXPECT_TRUE(traces.contains("URL request cancelled, its scene has ended: " + page));
  // Released only after the checks above, so the expired watch is owed to end() and not to replies
  // that used up their handlers.
  server.release();
  // Both counts are needed: waiting() alone reaches zero while /late is still in flight.
  pumpUntil(client, [&] { return client.inFlight() + client.waiting() == 0; });

  EXPECT_EQ(handled, 0);
  ASSERT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(LoopbackHttpServer::requestLine(server.requests()[2]), "POST /late HTTP/1.1");
  EXPECT_TRUE(traces.contains("URL reply dropped, its scene has ended: " + hit));
  EXPECT_TRUE(traces.contains("URL reply dropped, its scene has ended: " + late));
  EXPECT_FALSE(traces.contains("cancelled, its scene has ended: " + hit));
}

TEST(HttpRequestGroup, RequestsThatEndedBeforeTheGroupLeaveItQuietly) {
  LoopbackHttpServer server;
  HttpClient client;
  HttpRequestGroup group("scene");
  int handled = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string url = server.url() + "/" + std::to_string(i);
    group.add(client, client.start(requestOf("GET", url), [&](const HttpReply&) { ++handled; }), url,
              HttpRequestGroup::AtEnd::close);
    pumpUntil(client, [&] { return client.inFlight() == 0; });
  }
  EXPECT_EQ(handled, 3);
  // Adding /1 drops the finished /0 and adding /2 drops /1, so /2 is still counted although its
  // handler has run.
  EXPECT_EQ(group.size(), 1u) << "the finished ones leave as the next is added";
  TraceCapture traces;
  group.end();
  EXPECT_TRUE(traces.lines().empty());
}

}  // namespace
