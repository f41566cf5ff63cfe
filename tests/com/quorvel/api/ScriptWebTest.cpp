// The script API's web requests against a loopback server started by each
// test: the analytics hit byte for byte, a posted request without a body,
// the 500 ms window of a posted request's listener, a silent collector that
// never holds a frame, hits waiting behind slow requests, refused addresses,
// image replies decoded, refused as too large or as no image, and the
// browser links through a recorder.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "com/quorvel/api/ScriptWeb.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/settings/Config.h"
#include "kit/display/BitmapData.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpEvent.h"
#include "kit/net/UrlOpener.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/ImageHeaders.h"
#include "support/LoopbackHttpServer.h"
#include "support/TraceCapture.h"

namespace {

using kit::net::HttpClient;
using quorvel::settings::Config;
using quorvel::behavior::Script;
using runtime::Dynamic;
using testing_support::LoopbackHttpServer;
using testing_support::TraceCapture;

// Both event texts reach the hit already escaped, so "level%20start" must appear here as it was
// given. Escaping it a second time would give "level%2520start" and fail the comparison.
const char* const LEVEL_START_HIT =
    "v=1&t=event&tid=UA-5160835-07&cid=9e3f1b27-5d40-4c6b-a71e-03b2f6d95c18&ec=Vedad%20Azirorid"
    "&ea=level%20start&el=Level%20101%20start&ds=PC%20desktop";

// Calls through the script class's static table, the way a script reaches these functions by name.
// Arguments may be left out here, which lets a test check what happens without a listener.
Dynamic byName(const char* name, std::vector<Dynamic> args = {}) {
  return Script::staticClass().callStatic(name, args);
}

// The configuration, the HTTP client and the URL opener are all shared by the whole process, so
// each test has to start from a known state and put back what it changed.
class ScriptWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy has to be taken before the reset, because TearDown hands these values back. The
    // recorder is a member with an initializer, so it already exists when it is installed below.
    saved_ = Config::s;
    Config::resetStatics();
    kit::net::UrlOpener::setCurrent(recorder);
  }
  void TearDown() override {
    // A test may end with a request still open, as the silent collector test does with one in
    // flight. Closing everything keeps it out of the next test's inFlight() and waiting() counts,
    // and the limits go back to 8 and 64 for the same reason.
    client().closeAll();
    client().setMaxInFlight(8);
    client().setMaxWaiting(64);
    kit::net::UrlOpener::setCurrent(nullptr);
    Config::s = saved_;
  }
  static HttpClient& client() { return HttpClient::shared(); }
  // The application's frames, as many as it takes for the client to finish
  // (bounded, so that a fault fails instead of hanging).
  static void runFramesUntilIdle() {
    // Running out of the ten seconds fails nothing here. The loop just stops, and the counts
    // checked afterwards show that something did not arrive.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both counts must reach zero: a request that is still waiting for a place has not been sent,
    // even when nothing is in flight at that moment.
    while (client().inFlight() + client().waiting() > 0 && std::chrono::steady_clock::now() < end) {
      client().pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // A listener that counts its calls and keeps the last event.
  Dynamic countingListener() {
    // The function holds a plain pointer to the fixture, so it must not be called once the test
    // object is gone. A call without arguments is still counted but leaves lastEvent as it was.
    return Dynamic::function([this](runtime::Args args) {
      ++calls;
      if (!args.empty()) lastEvent = args[0];
      return Dynamic();
    });
  }

  std::shared_ptr<kit::net::RecordingUrlOpener> recorder = std::make_shared<kit::net::RecordingUrlOpener>();
  int calls = 0;
  Dynamic lastEvent;

 private:
  quorvel::settings::ConfigValues saved_;
};

TEST_F(ScriptWeb, TheAnalyticsHitReachesTheCollectorByteForByte) {
  LoopbackHttpServer collector;
  // The setting holds only the server's base address. The "/collect" checked in the request line
  // below is added by the hit itself.
  Config::s.analyticsCollector = Dynamic(collector.url());
  byName("sendAnalyticsHit", {Dynamic("level%20start"), Dynamic("Level%20101%20start")});
  runFramesUntilIdle();
  // This has to be an ASSERT, since the next line indexes the first request and would read past
  // the end if none had come.
  ASSERT_EQ(collector.requests().size(), 1u);
  const std::string raw = collector.requests()[0];
  EXPECT_EQ(LoopbackHttpServer::requestLine(raw), "POST /collect HTTP/1.1");
  EXPECT_EQ(LoopbackHttpServer::header(raw, "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(LoopbackHttpServer::body(raw), LEVEL_START_HIT);
}

// In the value of m, "%41" decodes to a plain A, and both "%2b" and the bare "+" end as "%2B", so
// a plus is kept as a plus and not read as a blank. The empty field e keeps its equals sign.
TEST_F(ScriptWeb, APostedTextIsSentInItsOwnFieldOrderWithBlanksAsPercent20) {
  LoopbackHttpServer server;
  // Decoded and encoded again: a blank or a "+" written plainly still leaves
  // as an escape, and the order is the script's, not a map's.
  quorvel::api::ScriptWeb::postToURL(server.url() + "/collect", Dynamic("z=1&a=b c&m=%41%2b+&e="), countingListener());
  runFramesUntilIdle();
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(LoopbackHttpServer::body(server.requests()[0]), "z=1&a=b%20c&m=A%2B%2B&e=");
}

TEST_F(ScriptWeb, TheHitsNameTheConfiguredIdsAndDifferOnlyInTheEvent) {
  EXPECT_EQ(quorvel::api::ScriptWeb::analyticsHit("level%20start", "Level%20101%20start"), LEVEL_START_HIT);
  Config::s.analyticsTid = Dynamic("UA-1-2");
  // The blank in the configured id comes out as "client%20id", while the event texts passed below
  // are already escaped and go in unchanged. Configured values and arguments are therefore treated
  // differently.
  Config::s.analyticsCid = Dynamic("client id");
  EXPECT_EQ(quorvel::api::ScriptWeb::analyticsHit("game%20won", "Game%20won"),
            "v=1&t=event&tid=UA-1-2&cid=client%20id&ec=Vedad%20Azirorid&ea=game%20won&el=Game%20won&ds=PC%20desktop");
}

TEST_F(ScriptWeb, TheWebSettingsComeFromTheConfigurationWithTheGamesIdsAsDefaults) {
  Config::loadFromString(R"({"analyticsCollector": "http://collector.test"})", false);
  EXPECT_EQ(Config::s.analyticsCollector.asString(), "http://collector.test");
  EXPECT_EQ(Config::s.analyticsTid.asString(), "UA-5160835-07");
  EXPECT_EQ(Config::s.analyticsCid.asString(), "9e3f1b27-5d40-4c6b-a71e-03b2f6d95c18");
  // A second load does not build on the first one. It names no collector, so the address set above
  // falls back to the empty default.
  Config::loadFromString(R"({"analyticsTid": "UA-9", "analyticsCid": 12, "shareStatusPage": "https://x.test",
                             "sharePage": "https://y.test", "makerHandle": "@someone"})",
                         false);
  EXPECT_EQ(Config::s.analyticsCollector.asString(), "");
  EXPECT_EQ(Config::s.analyticsTid.asString(), "UA-9");
  EXPECT_EQ(Config::s.analyticsCid.asString(), "9e3f1b27-5d40-4c6b-a71e-03b2f6d95c18") << "not a text: the default";
  EXPECT_EQ(Config::s.shareStatusPage.asString(), "https://x.test");
  EXPECT_EQ(Config::s.sharePage.asString(), "https://y.test");
  EXPECT_EQ(Config::s.makerHandle.asString(), "@someone");
  // Neither text names a game page, so this is the built-in value after both loads.
  EXPECT_EQ(Config::s.gamePage.asString(), "https://helix-sentinel.invalid");
}

// An empty collector switches the hits off without a word. That differs from an empty address
// given to postToURL or visitURL, which is traced as one that cannot be opened.
TEST_F(ScriptWeb, AnEmptyCollectorAddressSendsNoHit) {
  TraceCapture traces;
  Config::s.analyticsCollector = Dynamic("");
  quorvel::api::ScriptWeb::sendAnalyticsHit("level%20start", "Level%20101%20start");
  EXPECT_EQ(client().inFlight(), 0u);
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(ScriptWeb, ANullDataTextPostsNoBody) {
  LoopbackHttpServer server;
  // The second argument is a null value, not an empty text. The request must still be a POST with
  // a stated length of 0, and its listener is still told of the reply.
  byName("postToURL", {Dynamic(server.url() + "/collect"), Dynamic(), countingListener()});
  runFramesUntilIdle();
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string raw = server.requests()[0];
  EXPECT_EQ(LoopbackHttpServer::requestLine(raw), "POST /collect HTTP/1.1");
  EXPECT_EQ(LoopbackHttpServer::header(raw, "Content-Length"), "0");
  EXPECT_EQ(LoopbackHttpServer::body(raw), "");
  EXPECT_EQ(calls, 1);
}

TEST_F(ScriptWeb, AQuickReplyReachesTheListenerWithItsEvent) {
  // The braces give the reply's status, its body, the delay before it is sent, and whether the
  // server stays silent.
  LoopbackHttpServer server({200, "thanks", {}, false});
  quorvel::api::ScriptWeb::postToURL(server.url() + "/collect", Dynamic("v=1"), countingListener());
  EXPECT_EQ(calls, 0) << "listeners run from the loop, not inside the call";
  runFramesUntilIdle();
  ASSERT_EQ(calls, 1);
  // The cast gives null when the listener received some other kind of object, so the check that
  // follows must stop the test before the fields are read.
  auto event = std::dynamic_pointer_cast<kit::net::HttpEvent>(lastEvent.asObject());
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, "complete");
  EXPECT_EQ(event->status, 200);
  EXPECT_EQ(event->data, "thanks");
}

// The reply is held for 1200 ms, more than twice the 500 ms window, so a slow machine does not
// blur the result. The count is read after the frames have run until the client is idle, so a late
// call would show up in it.
TEST_F(ScriptWeb, AReplyAfter500MillisecondsNeverReachesTheListener) {
  LoopbackHttpServer server({200, "late", std::chrono::milliseconds(1200), false});
  quorvel::api::ScriptWeb::postToURL(server.url() + "/collect", Dynamic("v=1"), countingListener());
  runFramesUntilIdle();
  ASSERT_EQ(server.requests().size(), 1u) << "the request itself still went out";
  EXPECT_EQ(calls, 0);
}

TEST_F(ScriptWeb, ASilentCollectorCostsNoFrame) {
  LoopbackHttpServer collector({200, "", {}, true});
  Config::s.analyticsCollector = Dynamic(collector.url());
  // The call returns at once and every later frame returns too, with the
  // hit still waiting on the collector.
  quorvel::api::ScriptWeb::sendAnalyticsHit("game%20won", "Game%20won");
  // First wait, for five seconds at most, until the collector has the whole request. Only then do
  // the frames below prove anything about waiting for a reply.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (collector.requests().empty() && std::chrono::steady_clock::now() < end) client().pump();
  ASSERT_EQ(collector.requests().size(), 1u);
  // No time is measured. A pump that waited for the reply would hold the test at this loop, and
  // the one request still in flight afterwards shows that the reply never came.
  for (int frame = 0; frame < 30; ++frame) client().pump();
  EXPECT_EQ(client().inFlight(), 1u);
}

TEST_F(ScriptWeb, HitsBehindSlowRequestsWaitAndAreSentAndPastTheWaitingPlacesAreDroppedAndTraced) {
  // The last flag makes this server hold its replies until release() is called, so the places in
  // flight stay taken for as long as the test needs.
  LoopbackHttpServer slow({200, "", {}, false, true});
  LoopbackHttpServer collector;
  Config::s.analyticsCollector = Dynamic(collector.url());
  TraceCapture traces;
  // Slow requests take every place in flight, then the hits come.
  for (size_t i = 0; i < client().maxInFlight(); ++i)
    quorvel::api::ScriptWeb::visitURL(slow.url() + "/slow", countingListener());
  const size_t waitingPlaces = client().maxWaiting();
  EXPECT_EQ(waitingPlaces, 64u) << "the stated limit";
  // These hits fill the waiting places exactly: 64 are accepted without a trace, and the one sent
  // after them is the first to be dropped.
  for (size_t i = 0; i < waitingPlaces; ++i) quorvel::api::ScriptWeb::sendAnalyticsHit("game%20won", "Game%20won");
  EXPECT_EQ(client().waiting(), waitingPlaces);
  EXPECT_FALSE(traces.contains("URL request dropped"));
  // This hit carries a different event on purpose. When the bodies are compared below, a "level
  // start" among them would mean that an older hit had been dropped to make room for the newest.
  quorvel::api::ScriptWeb::sendAnalyticsHit("level%20start", "Level%20101%20start");
  EXPECT_TRUE(traces.contains("URL request dropped: 64 requests already waiting: " + collector.url() + "/collect"));

  for (int frame = 0; frame < 30; ++frame) client().pump();
  EXPECT_TRUE(collector.requests().empty()) << "nothing gets past the slow requests' places";
  // Must come before the frames run to the end, because until then no place in flight becomes free
  // and the waiting hits cannot leave.
  slow.release();
  runFramesUntilIdle();
  ASSERT_EQ(collector.requests().size(), waitingPlaces);
  for (const auto& raw : collector.requests())
    EXPECT_EQ(LoopbackHttpServer::body(raw), quorvel::api::ScriptWeb::analyticsHit("game%20won", "Game%20won"));
  // Only the slow visits were given the counting listener, so the count matches the places in
  // flight and the 64 hits add nothing to it.
  EXPECT_EQ(calls, static_cast<int>(client().maxInFlight()));
}

TEST_F(ScriptWeb, WithoutAListenerTheDefaultHandlerTracesTheVisit) {
  LoopbackHttpServer server;
  TraceCapture traces;
  // By name, with the listener left out.
  byName("visitURL", {Dynamic(server.url() + "/page")});
  byName("postToURL", {Dynamic(server.url() + "/collect"), Dynamic("a=1")});
  runFramesUntilIdle();
  ASSERT_EQ(server.requests().size(), 2u);
  // Each of the two requests must leave its own line, so the posted one is reported as visited
  // just like the plain one.
  int visited = 0;
  for (const auto& line : traces.lines())
    if (line.find("Visited URL: " + server.url()) != std::string::npos) ++visited;
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(LoopbackHttpServer::requestLine(server.requests()[0]), "GET /page HTTP/1.1");
}

TEST_F(ScriptWeb, BadAddressesAreRefusedWithCannotOpenUrl) {
  TraceCapture traces;
  // Two schemes that are not for the web, a text that is no address, and an empty text.
  const std::string refused[] = {"ftp://127.0.0.1/collect", "file:///etc/passwd", "not an address", ""};
  for (const auto& url : refused) {
    // Cleared for each address, so that the count of 3 below stands for one refusal from each of
    // the three calls with this address alone.
    traces.clear();
    quorvel::api::ScriptWeb::postToURL(url, Dynamic("a=1"), countingListener());
    quorvel::api::ScriptWeb::visitURL(url, countingListener());
    quorvel::api::ScriptWeb::loadImageFromURL(url, countingListener());
    int cannot = 0;
    for (const auto& line : traces.lines())
      if (line.find("Cannot open URL.") != std::string::npos) ++cannot;
    EXPECT_EQ(cannot, 3) << url;
  }
  // A refusal happens before the client takes the request, and the listener is not told of it: the
  // trace is the only sign.
  EXPECT_EQ(client().inFlight(), 0u);
  EXPECT_EQ(calls, 0);
}

TEST_F(ScriptWeb, DataThatIsNotUrlVariablesIsATextErrorWhileStarting) {
  TraceCapture traces;
  // The address itself is well formed, so it is the data that causes the refusal: "justaword" has
  // no equals sign and cannot be split into a name and a value. Nothing is started, so it does not
  // matter whether a server listens there.
  quorvel::api::ScriptWeb::postToURL("http://127.0.0.1:9/collect", Dynamic("justaword"), countingListener());
  EXPECT_TRUE(traces.contains("Cannot open URL."));
  EXPECT_EQ(client().inFlight(), 0u);
}

TEST_F(ScriptWeb, AFailingListenerIsTracedAndTheNextReplyStillArrives) {
  LoopbackHttpServer server;
  TraceCapture traces;
  // The error is thrown while a frame is being pumped. It has to be caught and traced inside the
  // client's loop, or it would leave runFramesUntilIdle and the second visit would never be
  // counted.
  quorvel::api::ScriptWeb::visitURL(server.url() + "/1", Dynamic::function([](runtime::Args) -> Dynamic {
                                      throw runtime::Error(Dynamic("listener broke"));
                                    }));
  quorvel::api::ScriptWeb::visitURL(server.url() + "/2", countingListener());
  runFramesUntilIdle();
  EXPECT_TRUE(traces.contains("listener broke"));
  EXPECT_EQ(calls, 1);
}

TEST_F(ScriptWeb, AnErrorStatusOrAFailedTransferIsTracedNotDelivered) {
  // One server answers both calls with the same status, so the listener must stay unheard for a
  // plain visit and for an image alike, even though the reply has a body.
  LoopbackHttpServer server({404, "missing", {}, false});
  TraceCapture traces;
  quorvel::api::ScriptWeb::visitURL(server.url() + "/gone", countingListener());
  quorvel::api::ScriptWeb::loadImageFromURL(server.url() + "/gone.png", countingListener());
  runFramesUntilIdle();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(traces.contains("HTTP status 404"));
}

TEST_F(ScriptWeb, AnImageReplyThatIsNotAnImageIsTraced) {
  // The status is 200, so this reply passes the status check and fails only when its bytes are
  // decoded.
  LoopbackHttpServer server({200, "<html>not a picture</html>", {}, false});
  TraceCapture traces;
  quorvel::api::ScriptWeb::loadImageFromURL(server.url() + "/image.png", countingListener());
  runFramesUntilIdle();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(traces.contains("not an image"));
}

TEST_F(ScriptWeb, AnImageReplyReachesTheListenerDecoded) {
  // A picture two pixels wide and one high, filled with opaque green. The pixel value is ordered
  // alpha, red, green, blue.
  const auto png = kit::BitmapData(2, 1, true, 0xFF00FF00).encodePNG();
  // The body is built from a pair of iterators because PNG data contains zero bytes, at which a
  // text made from a plain character pointer would end.
  LoopbackHttpServer server({200, std::string(png.begin(), png.end()), {}, false});
  quorvel::api::ScriptWeb::loadImageFromURL(server.url() + "/small.png", countingListener());
  runFramesUntilIdle();
  ASSERT_EQ(calls, 1);
  // For an image the listener's argument is the decoded bitmap itself, not an HttpEvent as in the
  // other calls.
  auto image = std::dynamic_pointer_cast<kit::BitmapData>(lastEvent.asObject());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 2);
  EXPECT_EQ(image->getPixel32(1, 0), 0xFF00FF00u);
}

TEST_F(ScriptWeb, AnImageReplyLargerThanTheImageLimitsIsTracedNotDelivered) {
  // A width of 16385 is one pixel over the longest side of 16384, while the height is well within
  // it, so the width alone is what the trace must complain about.
  const auto png = testing_support::pngHeaderClaiming(16385, 4096);
  LoopbackHttpServer server({200, std::string(png.begin(), png.end()), {}, false});
  TraceCapture traces;
  const std::string url = server.url() + "/huge.png";
  quorvel::api::ScriptWeb::loadImageFromURL(url, countingListener());
  runFramesUntilIdle();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(
      traces.contains("loadImageFromURL: A PNG image: an image of 16385 by 4096 pixels has a side longer than "
                      "the 16384 pixels an image of the game may have: " +
                      url));
}

TEST_F(ScriptWeb, SimpleTweetOpensTheStatusPageWithTheTextAsOneValue) {
  Config::s.shareStatusPage = Dynamic("https://twitter.test");
  // The two texts are joined with a blank and escaped as one value: the colon becomes "%3A" and
  // the "#" becomes "%23". A bare "#" would start the address's fragment and cut the tag off the
  // status.
  byName("simpleTweet", {Dynamic("My score: 10!"), Dynamic("#CRISPR")});
  ASSERT_EQ(recorder->opened.size(), 1u);
  EXPECT_EQ(recorder->opened[0], "https://twitter.test/home?status=My%20score%3A%2010%21%20%23CRISPR");
}

TEST_F(ScriptWeb, OpenUrlInBrowserOpensOnlySafeWebAddresses) {
  TraceCapture traces;
  // Here the argument is a whole address, so only what may not stand in one is escaped. Blanks
  // become "%20", the colon and "!" stay, and the "%23" already there is not turned into "%2523".
  byName("openURLInBrowser", {Dynamic("http://share.test/sharer.php?quote=My score: 7! a %23CRISPR game")});
  ASSERT_EQ(recorder->opened.size(), 1u);
  EXPECT_EQ(recorder->opened[0], "http://share.test/sharer.php?quote=My%20score:%207!%20a%20%23CRISPR%20game");
  // Another scheme, a line break inside an otherwise good address, and a script address. The final
  // count of 1 shows that none of them reached the opener.
  for (const char* url : {"ftp://share.test/x", "http://share.test/\n&rm", "javascript:alert(1)"}) {
    traces.clear();
    quorvel::api::ScriptWeb::openURLInBrowser(url);
    EXPECT_TRUE(traces.contains("Cannot open URL in the browser")) << url;
  }
  EXPECT_EQ(recorder->opened.size(), 1u);
}

TEST_F(ScriptWeb, GameUrlIsTheConfiguredGamePage) {
  Config::loadFromString(R"({"gamePage": "https://game.test/play"})", false);
  EXPECT_EQ(byName("gameURL").asString(), "https://game.test/play");
  // The number does not leave the page from the load before in place. The setting returns to its
  // built-in default.
  Config::loadFromString(R"({"gamePage": 3})", false);
  EXPECT_EQ(byName("gameURL").asString(), "https://helix-sentinel.invalid") << "not a text: the default";
}

TEST_F(ScriptWeb, TheShareSettingsAreTheConfiguredPagesAndHandleEachInItsPlace) {
  // Three different values, so that two settings swapped on their way into the result would be
  // noticed.
  Config::loadFromString(
      R"({"sharePage": "https://share.test", "shareStatusPage": "https://status.test", "makerHandle": "@maker"})",
      false);
  const auto settings = quorvel::api::ScriptWeb::shareSettings();
  EXPECT_EQ(settings.sharePage, "https://share.test");
  EXPECT_EQ(settings.statusPage, "https://status.test");
  EXPECT_EQ(settings.makerHandle, "@maker");
}

}  // namespace
