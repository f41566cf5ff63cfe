// The on-screen joystick: grabbing, dragging to its limit, release, and
// its class-wide operations by id.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "com/quorvel/input/Joystick.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using input_testing::InputTest;
using quorvel::input::Joystick;

// Puts joystick 1 at (200, 200) before each test. The joysticks live in class-wide state, so that
// state is reset on both sides of a test, or one test's joysticks would show up in the next.
class OnScreenJoystickTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Joystick::resetStatics();
    Joystick::host = {stage, root};  // as Input's enable leaves it
    quorvel::engine::EngineScreen::screen.screenScaleX = quorvel::engine::EngineScreen::screen.screenScaleY = 1;
    testing_support::TraceCapture quiet;  // the test game has no joystick images
    Joystick::addJoystick(1, 200, 200);
    // A base of radius 50 and a knob of radius 20: the knob moves 30.
    Joystick::setJoystickRadius(1, true, 50);
    // In the setters the flag true picks the base and false the knob.
    Joystick::setJoystickRadius(1, false, 20);
    Joystick::setDefaultDirection(1, 90);
  }
  void TearDown() override {
    // Reset before the base fixture is torn down, because the host set in SetUp refers to that
    // fixture's stage and root.
    Joystick::resetStatics();
    InputTest::TearDown();
  }
};

TEST_F(OnScreenJoystickTest, APressOutsideTheBaseLeavesItReleased) {
  // SDL gives finger positions as fractions of the window, hence the division by 1024 and 520. The
  // press lands at x = 300, 100 from the centre and so outside the radius of 50.
  sdl->finger(SDL_FINGERDOWN, 1, 300 / 1024.0f, 200 / 520.0f);
  EXPECT_FALSE(Joystick::isJoystickPressed(1));
  // A touch id of -1 means that no finger holds the joystick; 0 is a real id, used further down.
  EXPECT_EQ(Joystick::get(1)->joystickTouchID, -1);
}

TEST_F(OnScreenJoystickTest, DraggingBeyondTheLimitReportsDistanceOneAndReleasingReturnsToTheCentre) {
  Joystick::setJoystickAlpha(1, true, 0.5, false);  // the base while pressed
  auto joystick = Joystick::get(1);
  joystick->onBegin(210, 200, 3);
  EXPECT_TRUE(Joystick::isJoystickPressed(1));
  EXPECT_EQ(joystick->outerImage->alpha, 0.5);
  // The touch is 10 right of the centre and the knob may travel 30, so the distance is 10 / 30.
  EXPECT_NEAR(Joystick::getJoystickDisDir(1), 10.0 / 30, 1e-12);
  // With the flag false the direction is returned instead of the distance. Straight right is 360,
  // not 0.
  EXPECT_NEAR(Joystick::getJoystickDisDir(1, false), 360, 1e-6) << "to the right";
  joystick->onBegin(100, 100, 4);  // a second touch changes nothing
  EXPECT_EQ(joystick->joystickTouchID, 3);
  // 200 below the centre is far beyond the 30 allowed, so the distance stops at 1.
  joystick->onMove(200, 400, 3);
  EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(1), 1);
  EXPECT_NEAR(Joystick::getJoystickDisDir(1, false), 90, 1e-6) << "below";
  joystick->onMove(0, 0, 9);  // not the holding touch
  EXPECT_NEAR(Joystick::getJoystickDisDir(1, false), 90, 1e-6);
  joystick->onEnd(200, 400, 3);
  EXPECT_FALSE(Joystick::isJoystickPressed(1));
  EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
  EXPECT_EQ(Joystick::getJoystickDisDir(1, false), 90) << "the default direction";
  EXPECT_EQ(joystick->outerImage->alpha, 1);
}

TEST_F(OnScreenJoystickTest, OperationsByIdAndTheirDefaults) {
  const auto& cls = Joystick::staticClass();
  EXPECT_EQ(cls.callStatic("getJoystickRadius", std::vector<runtime::Dynamic>{1}).toFloat(), 20) << "inner";
  cls.callStatic("setJoystickRadius", std::vector<runtime::Dynamic>{1, 60.0});
  // The getter's flag runs opposite to the setter's: here false reads the base, and leaving it
  // out, as above, reads the knob.
  EXPECT_EQ(Joystick::getJoystickRadius(1, false), 60) << "the flag left out sets the outer radius";
  EXPECT_EQ(Joystick::getJoystickCenter(1), 200);
  // An id that was never added reads as distance 0 and not pressed, so callers need not check that
  // it exists.
  EXPECT_EQ(Joystick::getJoystickDisDir(42), 0);
  EXPECT_FALSE(Joystick::isJoystickPressed(42));
  Joystick::addJoystick(2, 0, 0, 1, 10, 20, 100, 50);
  EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, 1), 10);
  EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, 4), 50);
  Joystick::get(2)->onBegin(60, 40, 0);
  EXPECT_TRUE(Joystick::isJoystickPressed(2)) << "a press in the region takes it there";
  // With the flag false the centre's y is returned, here the y of the press at (60, 40).
  EXPECT_EQ(Joystick::getJoystickCenter(2, false), 40);
  // A scale of 3 picks the 4x image, while 1.5 has an image of its own.
  EXPECT_EQ(Joystick::imagePath("outer-joystick", 3), "assets/data/outer-joystick@4x.png");
  EXPECT_EQ(Joystick::imagePath("outer-joystick", 1.5), "assets/data/outer-joystick@1.5x.png");
  Joystick::removeJoystick(1);
  EXPECT_EQ(Joystick::get(1), nullptr);
}

TEST_F(OnScreenJoystickTest, AnImageWrittenByNameIsShownInThePlaceOfTheOneItReplaces) {
  auto joystick = Joystick::get(1);
  Joystick::setJoystickAlpha(1, true, 0.25, true);
  Joystick::alwaysHideRJ(1);
  // The old image is kept in a local, since the write below replaces the field and its removal is
  // still to be checked.
  const auto old = joystick->outerImage;
  const int at = root->getChildIndex(old);
  ASSERT_GE(at, 0);
  auto fresh = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(40, 40));
  runtime::Dynamic(joystick).set("outerImage", runtime::Dynamic(fresh));
  EXPECT_EQ(joystick->outerImage, fresh);
  EXPECT_EQ(root->getChildIndex(fresh), at);
  EXPECT_EQ(old->parent(), nullptr);
  // The new bitmap is 40 wide, so its left edge sits half of that, 20, before the centre.
  EXPECT_EQ(fresh->x, 200 - 20) << "centred on the joystick";
  EXPECT_EQ(fresh->y, 200 - 20);
  EXPECT_EQ(fresh->alpha, 0.25) << "the released alpha";
  EXPECT_FALSE(fresh->visible) << "hidden while released";
  joystick->onBegin(200, 200, 2);
  EXPECT_EQ(fresh->alpha, 1) << "the joystick's state now drives it: the pressed alpha";

  // One bitmap cannot serve as both base and knob, so the write fails and the knob keeps its
  // image. The message names the class as com.quorvel.models.Joystick, which differs from the C++
  // namespace.
  EXPECT_EQ(testing_support::errorOf([&] { runtime::Dynamic(joystick).set("innerImage", runtime::Dynamic(fresh)); }),
            "Field innerImage of com.quorvel.models.Joystick cannot take the Bitmap of outerImage");
  EXPECT_NE(joystick->innerImage, fresh);
}

}  // namespace
