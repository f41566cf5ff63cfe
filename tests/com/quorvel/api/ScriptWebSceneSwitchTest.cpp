// The script API's web requests across a scene switch, against loopback
// servers that hold their replies: a scene script's visit, image load and
// post, whose listeners hold the script by its raw pointer as a careless
// script would, never hear back once the script is gone (the sanitizer
// build would report the write into the freed script), and an analytics
// hit sent as the scene ends, waiting behind the scene's slow fetches, still
// goes out once the clean-up has cancelled them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/models/SceneFiles.h"
#include "com/quorvel/settings/Config.h"
#include "kit/display/BitmapData.h"
#include "kit/net/HttpClient.h"
#include "runtime/Class.h"
#include "support/LoopbackHttpServer.h"
#include "support/TraceCapture.h"

namespace script_web_scene_switch {

using kit::net::HttpClient;
using runtime::Dynamic;
using testing_support::LoopbackHttpServer;
using testing_support::TraceCapture;

// The game data's scene behaviour 4, whose init does what the test asks.
class Design_4_4_EveryType : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(Design_4_4_EveryType)
 public:
  static inline std::function<void(Design_4_4_EveryType&)> onInit;
  static inline int listenerCalls = 0;
  int replies = 0;

  void init() override {
    if (onInit) onInit(*this);
  }
  // A listener written against the rule: it holds this script by its raw
  // pointer and writes into it.
  Dynamic rawListener() {
    return Dynamic::function([this](runtime::Args) {
      ++listenerCalls;
      ++replies;
      return Dynamic();
    });
  }
};

HELIX_DEFINE_SCRIPT(Design_4_4_EveryType, quorvel::api::GameSceneScript) {}

class ScriptWebSceneSwitch : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runtime::registerClasses<Design_4_4_EveryType>();
    Design_4_4_EveryType::listenerCalls = 0;
    // Scene 0 carries behaviour 4.
    serveScene(0, testing_support::sceneFile([](::vrk::io::VrkWriter&, quorvel::io::vrk::VrkScene& s) {
                 auto& snippet = s.createSnippets(1).next();
                 snippet.setEnabled(true), snippet.setId(4);
                 snippet.createProperties(0);
               }));
  }
  void TearDown() override {
    Design_4_4_EveryType::onInit = nullptr;
    EngineTest::TearDown();
    client().closeAll();
  }
  static HttpClient& client() { return HttpClient::shared(); }
  // The application's frames until `done` (bounded, so that a fault fails
  // instead of hanging).
  static void framesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      client().pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static bool idle() { return client().inFlight() + client().waiting() == 0; }
  void switchScene(quorvel::engine::Engine& engine) {
    engine.scenes.sceneToEnter = 1;
    engine.scenes.enterScene();
  }
  std::weak_ptr<Design_4_4_EveryType> sceneScript(quorvel::engine::Engine& engine) {
    auto behaviour = engine.scenes.behaviors ? engine.scenes.behaviors->find("Every Type") : nullptr;
    return behaviour ? std::dynamic_pointer_cast<Design_4_4_EveryType>(behaviour->script) : nullptr;
  }
};

TEST_F(ScriptWebSceneSwitch, RepliesHeldBackUntilAfterASwitchNeverReachTheOldScenesScript) {
  const auto png = kit::BitmapData(2, 1, true, 0xFF00FF00).encodePNG();
  LoopbackHttpServer server({200, std::string(png.begin(), png.end()), {}, false, true});
  const std::string page = server.url() + "/page", image = server.url() + "/image.png", hit = server.url() + "/collect";
  Design_4_4_EveryType::onInit = [&](Design_4_4_EveryType& script) {
    script.visitURL(page, script.rawListener());
    script.loadImageFromURL(image, script.rawListener());
    script.postToURL(hit, Dynamic("a=1"), script.rawListener());
  };
  auto engine = start();
  auto script = sceneScript(*engine);
  ASSERT_FALSE(script.expired());
  framesUntil([&] { return server.requests().size() == 3; });
  ASSERT_EQ(server.requests().size(), 3u) << "every request is out, its reply held";

  TraceCapture traces;
  switchScene(*engine);
  EXPECT_TRUE(script.expired()) << "no request keeps the old scene's script";
  EXPECT_TRUE(traces.contains("URL request cancelled, its scene has ended: " + page));
  EXPECT_TRUE(traces.contains("URL request cancelled, its scene has ended: " + image));
  EXPECT_EQ(client().inFlight(), 1u) << "the post still runs";

  server.release();
  framesUntil(idle);
  EXPECT_EQ(Design_4_4_EveryType::listenerCalls, 0);
  EXPECT_TRUE(traces.contains("URL reply dropped, its scene has ended: " + hit));
}

TEST_F(ScriptWebSceneSwitch, AHitSentAsTheSceneEndsGoesOutOnceTheScenesSlowFetchesAreCancelled) {
  LoopbackHttpServer slow({200, "", {}, false, true});
  LoopbackHttpServer collector;
  quorvel::settings::Config::s.analyticsCollector = Dynamic(collector.url());
  Design_4_4_EveryType::onInit = [&](Design_4_4_EveryType& script) {
    for (size_t i = 0; i < client().maxInFlight(); ++i) script.visitURL(slow.url() + "/slow", script.rawListener());
    script.sendAnalyticsHit("level%20complete", "Level%20101%20success");
  };
  auto engine = start();
  EXPECT_EQ(client().waiting(), 1u) << "the hit waits behind the slow fetches";

  switchScene(*engine);
  framesUntil(idle);
  ASSERT_EQ(collector.requests().size(), 1u);
  EXPECT_EQ(LoopbackHttpServer::body(collector.requests()[0]),
            quorvel::api::ScriptWeb::analyticsHit("level%20complete", "Level%20101%20success"));
  EXPECT_EQ(Design_4_4_EveryType::listenerCalls, 0);
}

}  // namespace script_web_scene_switch
