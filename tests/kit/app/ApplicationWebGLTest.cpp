// The application's frames and the shared web client: a game that sends
// nothing never starts the HTTP library (and its TLS stack, a few MB), and a
// request sent later still reaches its handler through the frames.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "kit/app/Application.h"
#include "kit/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

// Named: the test files of a batch share one compilation unit.
namespace application_web {

using kit::net::HttpClient;

// Each test runs in a process of its own (CTest), so nothing before it made
// the shared client.
TEST(ApplicationWebGLTest, FramesStartTheWebClientOnlyOnceARequestIsSent) {
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->width = 64;
  attributes->height = 64;
  attributes->hidden = true;
  kit::Application app;
  app.createWindow(attributes);
  app.beginFrames();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(app.frame());
  EXPECT_FALSE(HttpClient::sharedMade());

  testing_support::LoopbackHttpServer server({200, "pong", {}, false});
  kit::net::HttpRequest request;
  request.method = "GET";
  request.url = server.url() + "/ping";
  std::optional<kit::net::HttpReply> reply;
  HttpClient::shared().start(request, [&](const kit::net::HttpReply& r) { reply = r; });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!reply && std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(app.frame(false));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(reply) << "the frames deliver the reply";
  EXPECT_EQ(reply->body, "pong");
}

}  // namespace application_web
