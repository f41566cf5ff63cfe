/*
 * Runs the HTTP client against a server on the loopback address and checks both sides: what the
 * handler was given and what the server received. Starting a request returns at once; transfers
 * advance and handlers run inside pump, so a test has to keep pumping until the client is idle or
 * the server has seen the request. Requests over the running bound wait for a place, and closing
 * one drops its handler. Some servers here stay silent or hold their replies until released, which
 * keeps transfers open while the test looks at them. The waits have time limits, so a stuck
 * transfer ends in a failed check.
 */
#include "kit/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Error.h"
#include "support/LoopbackHttpServer.h"

namespace {

using kit::net::HttpClient;
using kit::net::HttpReply;
using kit::net::HttpRequest;
using testing_support::LoopbackHttpServer;

// Pumps until the client has nothing in flight (bounded, so that a broken
// client fails instead of hanging).
void pumpUntilIdle(HttpClient& client) {
  // Running out of time is not reported here; the caller's own checks on the reply then fail. Only
  // running requests are looked at, so a waiting one has to move up before the count reads 0, or
  // the loop would end too early.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.inFlight() > 0 && std::chrono::steady_clock::now() < end) {
    client.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Fields not set here keep their defaults; tests that need a body, a size limit or a timeout set
// it on the returned request.
HttpRequest request(const std::string& method, const std::string& url) {
  HttpRequest r;
  r.method = method;
  r.url = url;
  return r;
}

TEST(HttpClient, GetDeliversStatusAndBodyOnPump) {
  LoopbackHttpServer server({201, "hello", {}, false});
  HttpClient client;
  std::optional<HttpReply> got;
  // An id of 0 is how start says that it refused the request for want of a place. The status is
  // 201 rather than 200 to show that the server's own code comes through and still counts as ok.
  ASSERT_NE(client.start(request("GET", server.url() + "/page?a=1"), [&](const HttpReply& r) { got = r; }), 0u);
  EXPECT_FALSE(got) << "a reply reaches its handler only through pump";
  pumpUntilIdle(client);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok()) << got->error;
  EXPECT_EQ(got->status, 201);
  EXPECT_EQ(got->body, "hello");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(LoopbackHttpServer::requestLine(server.requests()[0]), "GET /page?a=1 HTTP/1.1");
}

TEST(HttpClient, PostSendsTheBodyAsAForm) {
  LoopbackHttpServer server;
  HttpClient client;
  auto r = request("POST", server.url() + "/collect");
  // The keys are out of alphabetical order on purpose of the check below: the body has to arrive
  // exactly as given, not sorted or encoded again.
  r.body = "b=2&a=1";
  // A null handler is allowed: the request still goes out and counts as in flight until it ends.
  client.start(r, nullptr);
  pumpUntilIdle(client);
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string raw = server.requests()[0];
  EXPECT_EQ(LoopbackHttpServer::requestLine(raw), "POST /collect HTTP/1.1");
  EXPECT_EQ(LoopbackHttpServer::header(raw, "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(LoopbackHttpServer::body(raw), "b=2&a=1");
}

TEST(HttpClient, PostWithoutBodySendsAnEmptyOne) {
  LoopbackHttpServer server;
  HttpClient client;
  client.start(request("POST", server.url() + "/x"), nullptr);
  pumpUntilIdle(client);
  ASSERT_EQ(server.requests().size(), 1u);
  // The length is sent as 0 rather than left out, since some servers answer a POST without one
  // with 411.
  EXPECT_EQ(LoopbackHttpServer::header(server.requests()[0], "Content-Length"), "0");
  EXPECT_EQ(LoopbackHttpServer::body(server.requests()[0]), "");
}

TEST(HttpClient, AReplyOverTheLimitIsAnError) {
  LoopbackHttpServer server({200, std::string(5000, 'x'), {}, false});
  HttpClient client;
  auto r = request("GET", server.url());
  r.maxReplyBytes = 1000;
  std::optional<HttpReply> got;
  client.start(r, [&](const HttpReply& reply) { got = reply; });
  pumpUntilIdle(client);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok());
  EXPECT_NE(got->error.find("larger than 1000"), std::string::npos) << got->error;
  // A refused reply may keep part of its body, but no more than the limit: of the 5000 bytes sent,
  // at most 1000 are held.
  EXPECT_LE(got->body.size(), 1000u);
}

// A server that does not speak HTTP: the error says so in the game's words,
// not in those of curl's codes ("Unsupported protocol", "Out of memory").
TEST(HttpClient, AReplyThatIsNotHttpIsNamedSo) {
  const struct {
    const char* what;
    std::string raw;
    const char* error;
  } cases[] = {
      {"garbage", "\x16\x03\x01 no HTTP here\r\n\r\n", "the reply was not HTTP"},
      {"a header line of 200 kB",
       "HTTP/1.1 200 OK\r\nX-Long: " + std::string(200 * 1024, 'a') + "\r\nContent-Length: 0\r\n\r\n",
       "the reply could not be taken in (a header line too long"},
  };
  // Each case has a server and a client of its own, so a connection spoiled by one bad reply
  // cannot affect the next case.
  for (const auto& c : cases) {
    LoopbackHttpServer::Reply reply;
    reply.raw = c.raw;
    LoopbackHttpServer server(reply);
    HttpClient client;
    std::optional<HttpReply> got;
    client.start(request("GET", server.url()), [&](const HttpReply& r) { got = r; });
    pumpUntilIdle(client);
    ASSERT_TRUE(got) << c.what;
    EXPECT_FALSE(got->ok()) << c.what;
    // Only the start of the message is compared; the second case stops inside an open bracket, and
    // the detail after it is left free.
    EXPECT_EQ(got->error.rfind(c.error, 0), 0u) << c.what << ": " << got->error;
  }
}

TEST(HttpClient, ACloseMeansTheHandlerIsNeverCalled) {
  // The reply is held back for 200 ms, so it is still on its way when the request is closed.
  LoopbackHttpServer server({200, "late", std::chrono::milliseconds(200), false});
  HttpClient client;
  bool called = false;
  const auto id = client.start(request("GET", server.url()), [&](const HttpReply&) { called = true; });
  client.pump();
  // Closing takes effect at once: the count below is 0 without another pump.
  client.close(id);
  EXPECT_EQ(client.inFlight(), 0u);
  for (int i = 0; i < 50; ++i) client.pump();
  EXPECT_FALSE(called);
}

TEST(HttpClient, ASilentServerNeverBlocksAPump) {
  LoopbackHttpServer server({200, "", {}, true});
  HttpClient client;
  bool called = false;
  client.start(request("GET", server.url()), [&](const HttpReply&) { called = true; });
  // The request goes out as the loop pumps.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.requests().empty() && std::chrono::steady_clock::now() < end) client.pump();
  // Makes sure that the request has arrived. Otherwise the pumps below could run before the server
  // had anything to be silent about.
  ASSERT_EQ(server.requests().size(), 1u);
  // Each pump returns with the transfer still running: frames go on.
  for (int i = 0; i < 20; ++i) client.pump();
  EXPECT_EQ(client.inFlight(), 1u);
  EXPECT_FALSE(called);
  client.closeAll();
}

TEST(HttpClient, ATimeoutEndsASilentTransferWithAnError) {
  LoopbackHttpServer server({200, "", {}, true});
  HttpClient client;
  auto r = request("GET", server.url());
  // 100 ms is far below the 10 s that pumpUntilIdle allows, so it is the client's own timeout that
  // ends the transfer. Unlike a close, a timeout does call the handler, with an error.
  r.timeoutMs = 100;
  std::optional<HttpReply> got;
  client.start(r, [&](const HttpReply& reply) { got = reply; });
  pumpUntilIdle(client);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok());
}

TEST(HttpClient, RefusesAddressesThatAreNotHttp) {
  HttpClient client;
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x", "http://", "javascript:alert(1)"}) {
    EXPECT_THROW(client.start(request("GET", url), nullptr), runtime::Error) << url;
  }
  // A refused address throws out of start and leaves no half-started transfer behind.
  EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, RequestsBeyondItsBoundWaitInOrderAndPastTheWaitingPlacesAreRefused) {
  LoopbackHttpServer server({200, "", {}, false, true});
  HttpClient client;
  // Two running and two waiting make four places, so /1 to /4 get ids and /5 gets 0.
  client.setMaxInFlight(2);
  client.setMaxWaiting(2);
  std::vector<std::string> replied;
  // Keeps the address from its last slash on, so a reply for the server's address followed by /3
  // is noted as "/3".
  auto note = [&replied](const HttpReply& r) { replied.push_back(r.url.substr(r.url.rfind('/'))); };
  for (const char* path : {"/1", "/2", "/3", "/4"})
    EXPECT_NE(client.start(request("GET", server.url() + path), note), 0u);
  EXPECT_EQ(client.inFlight(), 2u);
  EXPECT_EQ(client.waiting(), 2u);
  EXPECT_EQ(client.start(request("GET", server.url() + "/5"), note), 0u) << "every waiting place is taken";
  // Only the running two reach the server while it holds its replies.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.requests().size() < 2 && std::chrono::steady_clock::now() < end) client.pump();
  for (int i = 0; i < 20; ++i) client.pump();
  // The server still holds both replies, so no place has come free and /3 and /4 must not have
  // been sent.
  EXPECT_EQ(server.requests().size(), 2u);
  server.release();
  pumpUntilIdle(client);
  ASSERT_EQ(server.requests().size(), 4u);
  // The first two requests run side by side and may arrive in either order, so only the places of
  // /3 and /4 are checked.
  EXPECT_EQ(LoopbackHttpServer::requestLine(server.requests()[2]), "GET /3 HTTP/1.1");
  EXPECT_EQ(LoopbackHttpServer::requestLine(server.requests()[3]), "GET /4 HTTP/1.1");
  // Replies of transfers running together may finish in any order, so they are sorted before
  // comparing. A "/5" here would mean that the refused request went out after all.
  std::sort(replied.begin(), replied.end());
  EXPECT_EQ(replied, (std::vector<std::string>{"/1", "/2", "/3", "/4"}));
}

TEST(HttpClient, AWaitingRequestThatIsClosedNeverGoesOut) {
  LoopbackHttpServer server({200, "", {}, false, true});
  HttpClient client;
  client.setMaxInFlight(1);
  int replies = 0;
  client.start(request("GET", server.url() + "/running"), [&](const HttpReply&) { ++replies; });
  const auto waiting = client.start(request("GET", server.url() + "/waiting"), [&](const HttpReply&) { ++replies; });
  // A request counts as pending while it still waits, so its id can be asked about and closed
  // before anything is sent.
  EXPECT_TRUE(client.isPending(waiting));
  client.close(waiting);
  EXPECT_FALSE(client.isPending(waiting));
  EXPECT_EQ(client.waiting(), 0u);
  server.release();
  pumpUntilIdle(client);
  EXPECT_EQ(replies, 1);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(LoopbackHttpServer::requestLine(server.requests()[0]), "GET /running HTTP/1.1");
}

TEST(HttpClient, ANewHandlerTakesTheReplyAndTheOldOneIsLetGoAtOnce) {
  LoopbackHttpServer server({200, "", {}, false, true});
  HttpClient client;
  client.setMaxInFlight(1);
  // Both old handlers hold a copy of this pointer, and the weak one watches the integer without
  // keeping it alive.
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  int oldCalls = 0, newCalls = 0;
  const auto running =
      client.start(request("GET", server.url() + "/a"), [held, &oldCalls](const HttpReply&) { ++oldCalls; });
  const auto waiting =
      client.start(request("GET", server.url() + "/b"), [held, &oldCalls](const HttpReply&) { ++oldCalls; });
  // With the test's own reference gone, only the two handlers keep the integer alive; it expires
  // once both have been let go, the running request's and the waiting one's.
  held.reset();
  for (auto id : {running, waiting}) EXPECT_TRUE(client.setHandler(id, [&newCalls](const HttpReply&) { ++newCalls; }));
  EXPECT_TRUE(watch.expired()) << "what the old handlers held is freed before any reply";
  server.release();
  pumpUntilIdle(client);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(newCalls, 2);
  EXPECT_FALSE(client.setHandler(running, nullptr)) << "an ended request takes no handler";
}

TEST(HttpClient, AHandlerThatClosesAFinishedRequestStopsItsDelivery) {
  LoopbackHttpServer server({200, "", {}, false, true});
  HttpClient client;
  int replies = 0;
  HttpClient::Id ids[2] = {0, 0};
  // Each handler takes the other's index by value (0 gives 1, 1 gives 0) but reads ids by
  // reference. That works because handlers run only in pump, when both ids have been filled in.
  for (int i = 0; i < 2; ++i)
    ids[i] = client.start(request("GET", server.url()), [&, other = 1 - i](const HttpReply&) {
      ++replies;
      client.close(ids[other]);
    });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.requests().size() < 2 && std::chrono::steady_clock::now() < end) client.pump();
  // Both replies are in before the next pump, which finishes both: the
  // first handler closes the other one, whose reply is already in.
  server.release();
  // Sleeping does not pump, so both replies can arrive without either handler running in between.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  client.pump();
  EXPECT_EQ(client.inFlight(), 0u) << "both finished in the one pump";
  pumpUntilIdle(client);
  // Either request may be delivered first, and whichever it is closes the other, so the count is 1
  // in both cases.
  EXPECT_EQ(replies, 1);
}

TEST(HttpClient, AHandlerMayStartAnotherRequest) {
  LoopbackHttpServer server;
  HttpClient client;
  int replies = 0;
  client.start(request("GET", server.url() + "/1"), [&](const HttpReply&) {
    ++replies;
    // This start runs inside pump. The new request has to be counted in flight before that pump
    // returns, or pumpUntilIdle would see 0 and stop after one reply.
    client.start(request("GET", server.url() + "/2"), [&](const HttpReply&) { ++replies; });
  });
  pumpUntilIdle(client);
  EXPECT_EQ(replies, 2);
}

}  // namespace
