// Before any engine hands the input its host, the input has no stage to
// listen on and no listener to call, and reads a blank screen; it still
// keeps the keys' state.
#include "com/quorvel/input/InputHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/quorvel/input/Input.h"
#include "kit/events/KeyboardEvent.h"

namespace {

using quorvel::input::Input;
using quorvel::input::InputHost;

class InputHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputHost::setCurrent(nullptr);
    Input::resetStatics();
  }
  void TearDown() override {
    Input::resetStatics();
    InputHost::setCurrent(before);
  }
  InputHost* before = InputHost::current();
};

TEST_F(InputHostTest, WithoutAHostTheInputListensNowhereAndCallsNoListener) {
  Input::enable();
  EXPECT_FALSE(Input::s._enabled) << "no stage to listen on";
  Input::enableJoystick();
  EXPECT_FALSE(Input::s._joystickEnabled);

  auto down = std::make_shared<kit::KeyboardEvent>(kit::KeyboardEvent::KEY_DOWN, true, true, 65, 65);
  Input::onKeyDown(*down);
  EXPECT_TRUE(Input::checkKey(65));
  EXPECT_TRUE(Input::pressedKey(65));
  Input::define("fire", std::vector<int>{65});
  Input::simulateKeyRelease("fire");
  EXPECT_FALSE(Input::check("fire"));

  Input::onSwipe(5, 1);
  Input::update();
  EXPECT_TRUE(Input::s.swipedRight);
  EXPECT_EQ(&InputHost::currentScreen(), &quorvel::settings::ScreenStatics::blank());
}

}  // namespace
