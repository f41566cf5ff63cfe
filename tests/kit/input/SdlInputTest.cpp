// SDL events through SDL's own queue into the stage's events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/input/SdlInput.h"

namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  // SDL counts the starts of a subsystem, so each SetUp needs its matching quit in TearDown.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  // Queues the event, then empties the whole queue into the stage before returning, so a test can
  // look at heard straight afterwards. Events that SDL itself had waiting are dispatched too, and
  // the dispatcher's result is not looked at here.
  void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event polled;
    while (SDL_PollEvent(&polled)) kit::input::dispatchSdlEvent(polled, stage.get());
  }
  void listen(const char* type) {
    // Keeps a shared pointer to each event, so its fields can be read after the dispatch is over.
    // The order in heard is the order of arrival, which the tests rely on when they index it.
    stage->addEventListener(
        type, kit::EventDispatcher::listener([this](kit::Event& e) { heard.push_back(e.self<kit::Event>()); }));
  }
  kit::StagePtr stage = kit::Stage::create(640, 480);
  std::vector<kit::EventPtr> heard;
};

TEST_F(SdlInputTest, KeysCarryTheClassicCodeTheCharacterTheModifiersAndTheRepeatFlag) {
  listen(kit::KeyboardEvent::KEY_DOWN);
  listen(kit::KeyboardEvent::KEY_UP);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_q;
  // The left-hand modifiers alone must set shiftKey and ctrlKey. Shift also turns the character
  // into 'Q', while the key code is 81 with or without it.
  e.key.keysym.mod = KMOD_LSHIFT | KMOD_LCTRL;
  e.key.repeat = 1;
  push(e);
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_RSHIFT;
  e.key.keysym.mod = KMOD_NONE;
  e.key.repeat = 0;
  push(e);
  ASSERT_EQ(heard.size(), 2u);
  auto down = std::dynamic_pointer_cast<kit::KeyboardEvent>(heard[0]);
  EXPECT_EQ(down->keyCode, 81);
  EXPECT_EQ(down->charCode, 'Q');
  EXPECT_TRUE(down->shiftKey && down->ctrlKey && !down->altKey);
  EXPECT_TRUE(down->repeat);
  auto up = std::dynamic_pointer_cast<kit::KeyboardEvent>(heard[1]);
  EXPECT_EQ(up->type, kit::KeyboardEvent::KEY_UP);
  // Both shift keys share code 16; only the location, 2 for the right one, tells them apart.
  EXPECT_EQ(up->keyCode, 16);
  EXPECT_EQ(up->keyLocation, 2);
  EXPECT_FALSE(up->repeat);
}

TEST_F(SdlInputTest, TextMouseButtonsAndTheWheelBecomeStageEvents) {
  for (const char* type : {kit::TextEvent::TEXT_INPUT, kit::MouseEvent::RIGHT_MOUSE_DOWN, kit::MouseEvent::MOUSE_MOVE,
                           kit::MouseEvent::MOUSE_WHEEL})
    listen(type);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "é");
  push(e);
  // SDL_Event is a union, so it is reset before the members of another event type are filled in.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 12;
  e.button.y = 34;
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 50;
  e.motion.y = 60;
  // No left press was pushed before this, yet the move must report buttonDown from the held button
  // given here.
  e.motion.state = SDL_BUTTON_LMASK;
  push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the user's direction
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_X1;  // no stage event of its own
  e.button.x = 50;
  e.button.y = 60;
  push(e);
  // One event for each type listened to; the X1 press at the end must not add a fifth.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(std::dynamic_pointer_cast<kit::TextEvent>(heard[0])->text, "é");
  auto right = std::dynamic_pointer_cast<kit::MouseEvent>(heard[1]);
  EXPECT_EQ(right->stageX, 12);
  EXPECT_EQ(right->stageY, 34);
  auto move = std::dynamic_pointer_cast<kit::MouseEvent>(heard[2]);
  EXPECT_TRUE(move->buttonDown);
  // The flipped direction reverses the sign, so a wheel step of 2 arrives as -2.
  EXPECT_EQ(std::dynamic_pointer_cast<kit::MouseEvent>(heard[3])->delta, -2);
  EXPECT_EQ(stage->mouseX, 50);
  EXPECT_EQ(stage->mouseY, 60);
}

TEST_F(SdlInputTest, OtherEventsAreLeftToTheApplication) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // False tells the caller that the event was not consumed and is still its own to handle.
  EXPECT_FALSE(kit::input::dispatchSdlEvent(e, stage.get()));
  e.type = SDL_KEYDOWN;
  EXPECT_FALSE(kit::input::dispatchSdlEvent(e, nullptr)) << "no stage: keys go nowhere";
}

}  // namespace
