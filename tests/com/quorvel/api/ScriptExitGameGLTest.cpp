// Ending the game from a script, in a running application: the process
// ends at once, inside the frame that asked, with exit code 0, and the save
// the game wrote just before is on disk. Run in a child process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "com/quorvel/behavior/Script.h"
#include "kit/SharedObject.h"
#include "kit/app/Application.h"
#include "kit/events/Event.h"
#include "runtime/Class.h"

namespace {

using quorvel::behavior::Script;
using runtime::Dynamic;

// The child runs the whole test again up to the death statement, so the
// folder is the same in both.
std::filesystem::path saveFolder() { return std::filesystem::path(testing::TempDir()) / "helix-exit-game-saves"; }

void playUntilExitGame() {
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->width = 64;
  attributes->height = 64;
  attributes->hidden = true;
  kit::Application app;
  const auto& window = app.createWindow(attributes);
  int frames = 0;
  window->stage()->addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::listener([&](kit::Event&) {
                                      if (++frames < 2) return;
                                      const auto save = kit::SharedObject::getLocal("progress");
                                      save->data.set("level", Dynamic(7));
                                      save->flush();
                                      Script::staticClass().callStatic("exitGame", std::vector<Dynamic>{});
                                      // Never reached: a second save would show it.
                                      save->data.set("level", Dynamic(8));
                                      save->flush();
                                    }));
  app.exec();
}

TEST(ScriptExitGameGLTest, ExitGameEndsTheProcessAtOnceWithCodeZeroAfterTheSaveIsOnDisk) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kit::SharedObject::setStorageRoot(saveFolder());
  kit::SharedObject::setApplication("Tests", "exit-game");
  kit::SharedObject::resetStatics();
  EXPECT_EXIT(
      {
        std::filesystem::remove_all(saveFolder());
        playUntilExitGame();
      },
      testing::ExitedWithCode(0), "");
  // Read back from disk, as the next run would.
  kit::SharedObject::resetStatics();
  const auto save = kit::SharedObject::getLocal("progress");
  EXPECT_FALSE(save->loadFailed()) << save->loadError();
  EXPECT_EQ(save->data.get("level"), Dynamic(7));
  kit::SharedObject::resetStatics();
  kit::SharedObject::setStorageRoot({});
  std::filesystem::remove_all(saveFolder());
}

}  // namespace
