// Ending the game from a script, in a running application: the loop ends
// after the frame that asked, with exit code 0, and the process goes on to
// the application's own shutdown.
#include <gtest/gtest.h>

#include <vector>

#include "com/quorvel/behavior/Script.h"
#include "kit/app/Application.h"
#include "kit/events/Event.h"
#include "runtime/Class.h"

namespace {

using quorvel::behavior::Script;

TEST(ScriptExitGameGLTest, ExitGameEndsTheEventLoopAfterTheFrameWithCodeZero) {
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->width = 64;
  attributes->height = 64;
  attributes->hidden = true;
  kit::Application app;
  const auto& window = app.createWindow(attributes);
  int frames = 0;
  bool returned = false;
  window->stage()->addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::listener([&](kit::Event&) {
                                      if (++frames < 2) return;
                                      Script::staticClass().callStatic("exitGame", std::vector<runtime::Dynamic>{});
                                      returned = true;  // the script's code after the call still runs
                                    }));
  EXPECT_EQ(app.exec(), 0);
  EXPECT_EQ(frames, 2);
  EXPECT_TRUE(returned);
}

}  // namespace
