// Closing the HTTP client while a host name is being looked up, with a name
// server that never answers: the lookup of one reserved name is made to
// block, as it does then, by a getaddrinfo of this test program's own
// that stands in front of the C library's.
#include <dlfcn.h>
#include <netdb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "kit/net/HttpClient.h"

namespace {

constexpr const char* SILENT_HOST = "silent-name-server.invalid";

// The blocked lookups wait here until the test lets them go (or, should the
// client wait for them, long enough to fail the test's bound).
struct SilentLookups {
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  std::atomic<int> started{0};
};
SilentLookups& silent() {
  static SilentLookups lookups;
  return lookups;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
  if (node && std::strcmp(node, SILENT_HOST) == 0) {
    auto& lookups = silent();
    ++lookups.started;
    std::unique_lock lock(lookups.mutex);
    lookups.released.wait_for(lock, std::chrono::seconds(5), [&] { return lookups.open; });
    return EAI_AGAIN;
  }
  using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, result);
}

namespace {

using kit::net::HttpClient;

TEST(HttpClientExitTest, DestroyingTheClientDuringANameLookupThatNeverAnswersReturnsAtOnce) {
  using Clock = std::chrono::steady_clock;
  auto& lookups = silent();
  const int before = lookups.started;
  auto client = std::make_unique<HttpClient>();
  kit::net::HttpRequest request;
  request.url = std::string("http://") + SILENT_HOST + "/collect";
  client->start(request, [](const kit::net::HttpReply&) {});
  const auto giveUp = Clock::now() + std::chrono::seconds(5);
  while (lookups.started == before && Clock::now() < giveUp) client->pump();
  ASSERT_GT(lookups.started, before) << "the lookup never began";

  const auto start = Clock::now();
  client.reset();
  const auto took = Clock::now() - start;
  {
    std::lock_guard lock(lookups.mutex);
    lookups.open = true;
  }
  lookups.released.notify_all();
  EXPECT_LT(took, std::chrono::seconds(1)) << "destruction waited for the lookup";
}

}  // namespace
