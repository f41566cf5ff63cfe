// The on-screen joystick in the real game: the game's files hold its base
// and knob, so one a script makes shows both, centred where it was placed,
// with the knob free to move by half its own width.
#include <gtest/gtest.h>

#include "com/quorvel/input/Joystick.h"
#include "kit/display/Bitmap.h"
#include "play/support/PlayGame.h"

namespace {

using quorvel::input::Joystick;

TEST(OnScreenJoystickPlay, AJoystickAScriptMakesShowsItsBaseAndKnob) {
  play::PlayGame game(57);
  const size_t tracedBefore = game.traceLines().size();
  Joystick::addJoystick(1, 200, 300);
  auto joystick = Joystick::get(1);
  ASSERT_TRUE(joystick);
  ASSERT_TRUE(joystick->outerImage && joystick->innerImage);
  EXPECT_EQ(joystick->outerImage->width(), 128);
  EXPECT_EQ(joystick->innerImage->width(), 56);
  EXPECT_DOUBLE_EQ(Joystick::getJoystickRadius(1, false), 64) << "the base's half width";
  EXPECT_DOUBLE_EQ(Joystick::getJoystickRadius(1, true), 36) << "the knob moves by half its width";
  EXPECT_DOUBLE_EQ(joystick->outerImage->x + 64, 200);
  EXPECT_DOUBLE_EQ(joystick->innerImage->y + 28, 300);
  for (size_t i = tracedBefore; i < game.traceLines().size(); ++i)
    ADD_FAILURE() << "traced while making the joystick: " << game.traceLines()[i];
  game.steps(2);
  Joystick::removeJoystick(1);
}

}  // namespace
