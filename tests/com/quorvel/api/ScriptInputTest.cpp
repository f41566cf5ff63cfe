// The script API's input operations over real SDL events: controls, the
// mouse in screen and scene units, where it was pressed and released, and
// the system cursor, and the stage's key events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/api/ScriptInput.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/input/InputFixture.h"
#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/input/Cursor.h"

namespace {

using input_testing::InputTest;
using quorvel::engine::Engine;
using quorvel::input::Input;
using quorvel::behavior::Script;
using quorvel::api::ScriptInput;
using runtime::Dynamic;

// Shared ground for the tests below: the base fixture supplies the simulated SDL events and the
// step, and this class fixes the screen geometry so that expected positions can be worked out by
// hand.
class ScriptInputTest : public InputTest {
 protected:
  // The base set-up runs first, so the geometry written here is what the tests see.
  void SetUp() override {
    InputTest::SetUp();
    // The game fills the window, one window pixel per game pixel, drawn at
    // twice the size of its units.
    quorvel::engine::EngineScreen::screen.screenOffsetX = quorvel::engine::EngineScreen::screen.screenOffsetY = 0;
    quorvel::engine::EngineScreen::screen.screenScaleX = quorvel::engine::EngineScreen::screen.screenScaleY = 1;
    // With this scale a window position is halved to get units: pixel 301 is unit 150.5.
    quorvel::settings::EngineSettings::s.SCALE = 2;
  }
  // The mouse moved to (x, y), seen by the input once a step has ended.
  void moveTo(int x, int y) {
    sdl->motion(x, y);
    step();
  }
  // Calls an operation through the script class by its name, the way a script reaches it. The
  // arguments are passed as a pointer and a length; args is a by-value parameter, so its storage
  // lasts through the call.
  static Dynamic call(const char* name, std::vector<Dynamic> args = {}) {
    return Script::staticClass().callStatic(name, runtime::Args(args.data(), args.size()));
  }
};

TEST_F(ScriptInputTest, TheMouseIsInScreenUnitsAndInSceneUnitsWithTheCamera) {
  // An odd x is chosen on purpose: 301 / 2 is 150.5, which an integer division would lose.
  moveTo(301, 120);
  EXPECT_DOUBLE_EQ(ScriptInput::getMouseX(), 150.5) << "not truncated";
  EXPECT_DOUBLE_EQ(ScriptInput::getMouseY(), 60);
  // The camera's offset is in pixels, as the mouse is.
  quorvel::engine::EngineScreen::screen.cameraX = 40;
  quorvel::engine::EngineScreen::screen.cameraY = 10;
  // The camera is added before the scale is divided out: (301 + 40) / 2 is 170.5, and (120 + 10) /
  // 2 is 65. Dividing first and adding the raw offset would give 190.5.
  EXPECT_DOUBLE_EQ(ScriptInput::getMouseWorldX(), 170.5);
  EXPECT_DOUBLE_EQ(ScriptInput::getMouseWorldY(), 65);
  EXPECT_EQ(call("getMouseX"), Dynamic(150.5));
  EXPECT_EQ(call("getMouseWorldY"), Dynamic(65.0));
}

TEST_F(ScriptInputTest, ThePressAndReleasePositionsHoldUntilTheNextPressOrRelease) {
  // Before any press or release the positions read 0.
  EXPECT_EQ(ScriptInput::getMousePressedX(), 0);
  EXPECT_EQ(ScriptInput::getMouseReleasedY(), 0);
  moveTo(301, 121);
  sdl->button(true, SDL_BUTTON_LEFT, 301, 121);
  bool down = false, pressed = false;
  // The pressed state lasts for one step, so it has to be read from inside the step; once step
  // returns it is already false, while the down state stays.
  step([&] {
    down = ScriptInput::isMouseDown();
    pressed = ScriptInput::isMousePressed();
  });
  EXPECT_TRUE(down && pressed);
  EXPECT_FALSE(ScriptInput::isMousePressed()) << "one step only";
  EXPECT_TRUE(ScriptInput::isMouseDown());
  // Whole screen units.
  EXPECT_EQ(ScriptInput::getMousePressedX(), 150);
  // 121 / 2 is 60.5 and 60 is expected: the half is dropped here, though getMouseX keeps it.
  EXPECT_EQ(ScriptInput::getMousePressedY(), 60);
  // A press leaves the release position alone.
  EXPECT_EQ(ScriptInput::getMouseReleasedX(), 0);

  moveTo(100, 40);
  sdl->button(false, SDL_BUTTON_LEFT, 100, 40);
  bool released = false;
  step([&] { released = ScriptInput::isMouseReleased(); });
  EXPECT_TRUE(released);
  EXPECT_FALSE(ScriptInput::isMouseDown());
  EXPECT_EQ(ScriptInput::getMouseReleasedX(), 50);
  EXPECT_EQ(ScriptInput::getMouseReleasedY(), 20);
  // The mouse moves on without a button event. A position that followed the mouse would now read
  // 250.
  moveTo(500, 500);
  step();
  EXPECT_EQ(ScriptInput::getMousePressedX(), 150) << "kept until the next press";
  EXPECT_EQ(call("getMousePressedY"), Dynamic(60.0));
  EXPECT_EQ(call("getMouseReleasedX"), Dynamic(50.0));
}

TEST_F(ScriptInputTest, CtrlAndShiftAreDownExactlyWhileTheirKeysAreHeld) {
  EXPECT_FALSE(ScriptInput::isCtrlDown());
  // Code 16 answers as shift and 17 as ctrl. The checks come straight after the event, with no
  // step between.
  sdl->key(true, 16);
  EXPECT_TRUE(ScriptInput::isShiftDown());
  EXPECT_FALSE(ScriptInput::isCtrlDown());
  sdl->key(true, 17);
  EXPECT_TRUE(ScriptInput::isCtrlDown());
  step();
  EXPECT_TRUE(ScriptInput::isCtrlDown()) << "held across steps";
  sdl->key(false, 17);
  EXPECT_FALSE(ScriptInput::isCtrlDown());
  EXPECT_TRUE(ScriptInput::isShiftDown());
  sdl->key(false, 16);
  EXPECT_FALSE(call("isShiftDown").toBool());
}

TEST_F(ScriptInputTest, ControlsAreAnsweredByNameForRealAndSimulatedKeys) {
  Input::define("jump", std::vector<int>{32});
  sdl->key(true, 32);
  EXPECT_TRUE(ScriptInput::isKeyDown("jump"));
  // Down and pressed are both true in the step where the key goes down; the end of that step
  // clears pressed and leaves down.
  EXPECT_TRUE(ScriptInput::isKeyPressed("jump"));
  EXPECT_FALSE(ScriptInput::isKeyReleased("jump"));
  step();
  EXPECT_FALSE(ScriptInput::isKeyPressed("jump")) << "went down in the step before";
  EXPECT_TRUE(ScriptInput::isKeyDown("jump"));
  sdl->key(false, 32);
  EXPECT_TRUE(ScriptInput::isKeyReleased("jump"));
  EXPECT_FALSE(ScriptInput::isKeyDown("jump"));
  // Ends the step in which the key was released, so the release seen further on can come from the
  // simulated one alone.
  step();

  ScriptInput::simulateKeyPress("jump");
  EXPECT_TRUE(ScriptInput::isKeyDown("jump"));
  EXPECT_TRUE(call("isKeyPressed", {"jump"}).toBool());
  call("simulateKeyRelease", {"jump"});
  EXPECT_FALSE(call("isKeyDown", {"jump"}).toBool());
  EXPECT_TRUE(ScriptInput::isKeyReleased("jump"));
  // The ctrl query reads a control too, so simulating the control under this name makes it true
  // without a real key.
  ScriptInput::simulateKeyPress(Engine::kept.INTERNAL_CTRL);
  EXPECT_TRUE(ScriptInput::isCtrlDown());

  // A control nobody defined is never down, and simulating it does nothing.
  ScriptInput::simulateKeyPress("nothing");
  EXPECT_FALSE(ScriptInput::isKeyDown("nothing"));
  // Called by name with no argument at all, the query answers false.
  EXPECT_FALSE(call("isKeyPressed", {}).toBool());
}

TEST_F(ScriptInputTest, TheSystemCursorIsHiddenAndShownAgain) {
  // Hiding and showing are each tried directly and by name, and the state flips between calls, so
  // no check can pass on a leftover value.
  ScriptInput::hideCursor();
  EXPECT_FALSE(kit::input::Cursor::isVisible());
  call("showCursor");
  EXPECT_TRUE(kit::input::Cursor::isVisible());
  call("hideCursor");
  EXPECT_FALSE(kit::input::Cursor::isVisible());
  ScriptInput::showCursor();
  EXPECT_TRUE(kit::input::Cursor::isVisible());
}

TEST_F(ScriptInputTest, AStageKeyListenerHearsEveryKeyDownUntilItIsTakenOff) {
  std::vector<int> heard;
  const Dynamic listener = Dynamic::function([&heard](runtime::Args a) {
    auto key = std::dynamic_pointer_cast<kit::KeyboardEvent>(a[0].asObject());
    // An event of another type would be recorded as -1 and fail the comparison at the end.
    heard.push_back(key ? key->charCode : -1);
    return Dynamic();
  });
  const auto keyDown = [this](int code) {
    // The last argument is the character code, which the listener reads back as charCode.
    stage->dispatchEvent(std::make_shared<kit::KeyboardEvent>(kit::KeyboardEvent::KEY_DOWN, true, false, code));
  };
  auto stopListening = ScriptInput::addStageKeyDownListener(listener);
  keyDown('a');
  keyDown('b');
  stopListening();
  keyDown('c');
  EXPECT_EQ(heard, (std::vector<int>{'a', 'b'}));
  stopListening();  // again, or after its stage is gone: nothing happens
}

TEST_F(ScriptInputTest, WithoutAStageNothingListensAndTheRemoverDoesNothing) {
  const auto kept = Engine::s.stage;
  // The stage is absent only while the listener is added.
  Engine::s.stage = nullptr;
  int calls = 0;
  auto stopListening = ScriptInput::addStageKeyDownListener(Dynamic::function([&calls](runtime::Args) {
    ++calls;
    return Dynamic();
  }));
  // The stage is put back before the event is sent, so a listener that had been attached after all
  // would be counted.
  Engine::s.stage = kept;
  kept->dispatchEvent(std::make_shared<kit::KeyboardEvent>(kit::KeyboardEvent::KEY_DOWN, true, false, 'a'));
  stopListening();
  EXPECT_EQ(calls, 0);
}

TEST_F(ScriptInputTest, TheListenerIsTakenOffTheStageItWasAddedToNotTheEnginesLaterOne) {
  int calls = 0;
  auto stopListening = ScriptInput::addStageKeyDownListener(Dynamic::function([&calls](runtime::Args) {
    ++calls;
    return Dynamic();
  }));
  const auto first = Engine::s.stage;
  // Replaces the engine's stage between adding and removing; first keeps the old one alive.
  Engine::s.stage = kit::Stage::create(1024, 520);
  stopListening();
  // Sent to the old stage: a remover that looked up the engine's current stage would have left the
  // listener there, and calls would be 1.
  first->dispatchEvent(std::make_shared<kit::KeyboardEvent>(kit::KeyboardEvent::KEY_DOWN, true, false, 'a'));
  Engine::s.stage = first;
  EXPECT_EQ(calls, 0);
}

}  // namespace
