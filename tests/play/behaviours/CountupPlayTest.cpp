// The bonus round's count-up, on scene 56 which carries it: one second of
// game time adds 1 to "Bonus Round Counter", which is drawn centred at the
// bottom of the screen; a paused engine or a disabled behaviour stops it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/display/BitmapData.h"
#include "play/levels/LevelPlay.h"
#include "play/screens/ScreenPlay.h"
#include "play/support/PlayGame.h"

namespace {

using play::PlayGame;

constexpr int BONUS_ROUND = 56;
constexpr int COUNT_FONT = 157;

std::shared_ptr<quorvel::models::behaviors::Behavior> countup(PlayGame& game) {
  const auto& behaviors = game.engine().scenes.behaviors;
  return behaviors ? behaviors->find("Countup") : nullptr;
}

double counter(PlayGame& game) { return game.attribute("Bonus Round Counter").toFloat(); }

TEST(CountupPlay, EachSecondAddsOneAndTheCountIsDrawnAtTheBottomCentre) {
  PlayGame game(BONUS_ROUND);
  play::screens::arrive(game, BONUS_ROUND);
  auto behaviour = countup(game);
  ASSERT_TRUE(behaviour);
  // From a tick on, five seconds make five more.
  game.engine().setGameAttribute("Bonus Round Counter", runtime::Dynamic(36));
  ASSERT_TRUE(game.stepUntil([&] { return counter(game) == 37; }, 101));
  game.seconds(5);
  EXPECT_EQ(counter(game), 42);

  // What the behaviour draws in the band below the cell: the frame with it,
  // against the next one without.
  const auto drawn = game.frameImage();
  behaviour->enabled = false;
  game.steps(1);
  const auto without = game.frameImage();
  const auto box = play::levels::differingBox(*drawn, *without, 412, 470, 612, 520);
  ASSERT_FALSE(box.empty()) << "the count is drawn";
  EXPECT_NEAR((box.x0 + box.x1 + 1) / 2.0, 512, 3) << "centred";
  EXPECT_NEAR(box.x1 + 1 - box.x0, play::screens::textWidth(COUNT_FONT, "42"), 6);
  EXPECT_GE(box.y0, 520 - 40) << "from its baseline 40 above the bottom";

  // Disabled, the count stands still; enabled again, it goes on.
  game.seconds(3);
  EXPECT_EQ(counter(game), 42);
  behaviour->enabled = true;
  game.seconds(2);
  EXPECT_EQ(counter(game), 44);

  game.engine().pause();
  game.seconds(3);
  EXPECT_EQ(counter(game), 44) << "paused";
  game.engine().unpause();
  game.seconds(1);
  EXPECT_EQ(counter(game), 45);
}

}  // namespace
