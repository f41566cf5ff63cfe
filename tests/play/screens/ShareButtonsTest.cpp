// The share buttons on the bonus round's summary: each click opens one
// address that carries the score and sends one "share score" hit; after a
// lost level the buttons are gone. The browser is the recorder that
// HELIX_URL_OPENER=record puts in its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/net/UrlOpener.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;
using play::screens::arrive;
using play::screens::switchFromTest;

constexpr int RESULT = 1, LEVEL = 9;
constexpr int SHARE_PAGE_BUTTON = 6, STATUS_PAGE_BUTTON = 7;
constexpr int SHARE_PAGE_TYPE = 250, STATUS_PAGE_TYPE = 248;

kit::net::RecordingUrlOpener& recordingBrowser() {
  setenv("HELIX_URL_OPENER", "record", 1);
  kit::net::UrlOpener::setCurrent(nullptr);  // made again from the environment
  auto* recorder = dynamic_cast<kit::net::RecordingUrlOpener*>(&kit::net::UrlOpener::current());
  if (!recorder) throw std::runtime_error("HELIX_URL_OPENER=record gives no recorder");
  return *recorder;
}

void reachResult(PlayGame& game, std::vector<std::pair<const char*, int>> attributes) {
  for (const auto& [name, value] : attributes) game.engine().setGameAttribute(name, runtime::Dynamic(value));
  switchFromTest(RESULT);
  arrive(game, RESULT);
  game.steps(2);
}

// Over the middle of the button as drawn (half size, about its centre),
// then the press: the pointer is seen a step after it moves.
void clickAt(PlayGame& game, double x, double y) {
  game.moveMouse(x, y);
  game.steps(2);
  game.click(x, y);
}
void clickOn(PlayGame& game, const play::ActorPtr& button) {
  clickAt(game, button->getX() + button->getWidth() / 2, button->getY() + button->getHeight() / 2);
}

TEST(ShareButtons, EachClickOnTheSummaryOpensOneAddressWithTheScoreAndSendsOneHit) {
  auto& browser = recordingBrowser();
  PlayGame game(LEVEL);
  reachResult(game, {{"Phase", 5}, {"Bonus Round Counter", 73}, {"Bonus Viral Counter", 12}});
  // The level the game started in sent its start, the summary its end.
  ASSERT_EQ(game.hitCount("level%20complete", "Level%205%20end", 2), 1);
  const auto sharePage = game.actor(SHARE_PAGE_BUTTON), statusPage = game.actor(STATUS_PAGE_BUTTON);
  ASSERT_TRUE(sharePage && statusPage);
  EXPECT_NEAR(sharePage->getX(), 512 + 2, 1e-9) << "just right of the centre";
  EXPECT_NEAR(statusPage->getX() + statusPage->getWidth(), 512, 1e-9) << "ending at the centre";
  EXPECT_TRUE(browser.opened.empty());

  struct Press {
    play::ActorPtr button;
    const char *address, *label;
    int sentBefore;
  };
  const Press presses[] = {
      {sharePage, "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fhelix-sentinel.invalid&quote=",
       "facebook%20share", 0},
      {statusPage, "https://twitter.com/home?status=", "twitter%20share", 0},
      {sharePage, "https://www.facebook.com/sharer/sharer.php?u=", "facebook%20share", 1},
  };
  size_t opened = 0, hits = game.hits(2).size();
  for (const Press& press : presses) {
    clickOn(game, press.button);
    ASSERT_EQ(browser.opened.size(), ++opened) << "one address per click";
    const std::string& address = browser.opened.back();
    EXPECT_EQ(address.rfind(press.address, 0), 0u) << address;
    const std::string text = kit::net::percentDecode(address);
    EXPECT_NE(text.find("My score: 85! Play Helix Sentinel, a #CRISPR game from @HelixSentinel."), std::string::npos)
        << text;
    EXPECT_EQ(game.hitCount("share%20score", press.label, ++hits), press.sentBefore + 1) << press.label;
  }
  EXPECT_EQ(kit::net::percentDecode(browser.opened[1]).substr(std::string("https://twitter.com/home?status=").size()),
            "My score: 85! Play Helix Sentinel, a #CRISPR game from @HelixSentinel. https://helix-sentinel.invalid");

  // Holding the button down opens nothing more.
  const double x = sharePage->getX() + sharePage->getWidth() / 2, y = sharePage->getY() + sharePage->getHeight() / 2;
  game.moveMouse(x, y);
  game.steps(2);
  game.mouseDown(x, y);
  game.steps(20);
  game.mouseUp(x, y);
  game.steps(2);
  EXPECT_EQ(browser.opened.size(), opened + 1);
}

TEST(ShareButtons, AfterALostLevelNoShareButtonIsShown) {
  auto& browser = recordingBrowser();
  PlayGame game(LEVEL);
  reachResult(game, {{"Phase", 2}, {"PTries", 0}});
  EXPECT_TRUE(game.actorsOfType(SHARE_PAGE_TYPE).empty());
  EXPECT_TRUE(game.actorsOfType(STATUS_PAGE_TYPE).empty());
  for (const double x : {514.0 + 90, 512.0 - 90}) clickAt(game, x, 70);
  EXPECT_TRUE(browser.opened.empty());
  // The level's start and the losing screen's hit, and given time for a
  // third, none comes.
  EXPECT_EQ(game.hits(3, 500).size(), 2u);
  EXPECT_EQ(game.hitCount("share%20score", "facebook%20share"), 0);
  EXPECT_EQ(game.hitCount("share%20score", "twitter%20share"), 0);
}

}  // namespace
