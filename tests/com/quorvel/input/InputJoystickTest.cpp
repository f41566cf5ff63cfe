// Joysticks: SDL joystick events on a connected device into identifiers,
// the dead zone, centre crossings, bindings to controls, pressure, and the
// bindings saved and read back (checked, as outside data).
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "com/quorvel/input/JoystickButton.h"
#include "com/quorvel/utils/SavedData.h"
#include "kit/SharedObject.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using input_testing::InputTest;
using quorvel::input::Input;
using quorvel::input::JoystickButton;
using runtime::Dynamic;

// Connects joystick 0 with four axes and records what the any-gamepad listeners hear in `log`: "+"
// for a press or "-" for a release, then the identifier, as in "+0, 3".
class InputJoystickTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // Shared objects are reset before the root moves to the temporary folder, so the
    // configurations a test saves are written there and none from an earlier test is read back.
    kit::SharedObject::resetStatics();
    kit::SharedObject::setStorageRoot(folder.path());
    Input::enableJoystick();
    kit::input::Joystick::connect(0, "pad", 4, 8, 1);
    engine->listeners.whenAnyGamepadPressedListeners =
        listOf([this](runtime::Args a) { log.push_back("+" + a[0].toString()); });
    engine->listeners.whenAnyGamepadReleasedListeners =
        listOf([this](runtime::Args a) { log.push_back("-" + a[0].toString()); });
  }
  // The storage root is dropped while `folder` still exists, since members are destroyed only
  // after this method. `kept` is emptied because a test may end with an input held: the connect
  // test leaves "5, 0" in `_downJoy`, while the binding test expects that list to start empty.
  void TearDown() override {
    kit::SharedObject::setStorageRoot({});
    kit::SharedObject::resetStatics();
    InputTest::TearDown();
    Input::kept = {};
  }
  testing_support::TempFolder folder;
  std::vector<std::string> log;
};

// `state` is the side the axis counts as: -1, 0 for centred, or 1.
struct AxisCase {
  double value;
  int state;
};

TEST_F(InputJoystickTest, TheDeadZoneBoundsCountAsCentred) {
  // 0.12 is the default dead zone, and the bound itself belongs to the centre: 0.12 gives 0, 0.13
  // gives 1. NaN has to end up centred too.
  const std::vector<AxisCase> cases = {{0.12, 0}, {-0.12, 0}, {0.13, 1}, {-0.13, -1}, {1, 1}, {NAN, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Back to the centre first, so no case starts from the side the previous one left.
    Input::onJoyAxisMove(0, 1, 0);
    Input::onJoyAxisMove(0, 1, c.value);
    EXPECT_EQ(Input::s._joyAxisState[0][1], c.state);
  }
}

TEST_F(InputJoystickTest, CrossingTheCentreReleasesTheOldSideThenPressesTheNew) {
  // SDL's raw axis range ends at 32767, so these are about half deflection to each side. The axis
  // jumps across with no centred event between, yet the old side must still be released before the
  // new one is pressed.
  sdl->axis(0, 2, -16384);
  sdl->axis(0, 2, 16384);
  sdl->axis(0, 2, 16000);  // the same side: no event, but the raw value is kept
  EXPECT_EQ(log, (std::vector<std::string>{"+0, -axis 2", "-0, -axis 2", "+0, +axis 2"}));
  EXPECT_NEAR(Input::s._joyAxisPressure[0][2], 16000 / 32767.0, 1e-9);
  log.clear();
  // One hat event can carry both directions. Only the crossing matters here, so the presses from
  // this first position are cleared from the log.
  sdl->hat(0, SDL_HAT_LEFTUP);
  log.clear();
  sdl->hat(0, SDL_HAT_RIGHTDOWN);
  EXPECT_EQ(log, (std::vector<std::string>{"-0, left hat", "+0, right hat", "-0, up hat", "+0, down hat"}));
}

// A press reaches the any-gamepad listeners whether bound or not, but `_downJoy` takes in bound
// identifiers only.
TEST_F(InputJoystickTest, BoundInputsDriveControlsAndUnboundOnesOnlyTheListeners) {
  Input::define("fire", std::vector<int>{70});
  sdl->joyButton(true, 0, 3);
  EXPECT_EQ(log, std::vector<std::string>{"+0, 3"});
  EXPECT_TRUE(Input::kept._downJoy.empty()) << "unbound";
  sdl->joyButton(false, 0, 3);

  // The order of binding matters: "0, 3" becomes the first identifier of "fire". With only "0, 5"
  // down, `check` finds it while `pressed`, which looks at the first, answers false.
  Input::mapJoystickButton("0, 3", "fire");
  Input::mapJoystickButton("0, 5", "fire");
  Input::mapJoystickButton("0, 4", "jetpack");  // a control without a key list
  sdl->joyButton(true, 0, 5);
  sdl->joyButton(true, 0, 4);
  // Each variable starts as the opposite of the expected answer, so a listener that did not run
  // would fail the test.
  bool first = true, held = false, jetpack = true;
  step([&] {
    first = Input::pressed("fire");  // only the first bound identifier counts here
    held = Input::check("fire");
    jetpack = Input::pressed("jetpack") || Input::check("jetpack");
  });
  EXPECT_FALSE(first);
  EXPECT_TRUE(held);
  EXPECT_FALSE(jetpack);
  // Now the first identifier goes down, and `pressed` answers true.
  sdl->joyButton(true, 0, 3);
  step([&] { first = Input::pressed("fire"); });
  EXPECT_TRUE(first);
  EXPECT_EQ(Input::getButtonPressure("fire"), 1);
}

// Bindings are held in two tables, identifier to control and control to its list of identifiers.
// Rebinding or unbinding has to change both, or a control would go on answering to an input that
// has moved away.
TEST_F(InputJoystickTest, RebindingMovesAnInputAndUnbindingRemovesIt) {
  Input::mapJoystickButton("0, 3", "A");
  Input::mapJoystickButton("0, 3", "B");
  // Gives 0 for a missing list as well as for an empty one, so the test accepts either after
  // unbinding.
  const auto count = [](const char* control) {
    const auto list = Input::s._controlButtonMap.get(control);
    return list.isArray() ? list.asArray().items.size() : 0u;
  };
  EXPECT_EQ(count("A"), 0u);
  EXPECT_EQ(count("B"), 1u);
  EXPECT_EQ(Input::s._joyControlMap.get("0, 3").toString(), "B");
  Input::unMapJoystickButton("0, 3");
  EXPECT_EQ(count("B"), 0u);
  EXPECT_FALSE(Input::s._joyControlMap.asStringMap().items.contains("0, 3"));
  // An axis side and a hat direction on one control: unbinding the control must take out both
  // identifiers.
  Input::mapJoystickButton("0, +axis 1", "C");
  Input::mapJoystickButton("0, up hat", "C");
  Input::unMapControl("C");
  EXPECT_TRUE(Input::s._joyControlMap.asStringMap().items.empty());
}

// The bound side is part of the identifier: "+axis 1" reads 0.8 as 0.8, but -0.8 as 0 because the
// stick is on the other side. Once the key holds the control, the same stick position gives 1.
TEST_F(InputJoystickTest, PressureIsTheAxisMagnitudeOnItsBoundSideElseOneForAHeldControl) {
  Input::define("throttle", std::vector<int>{84});
  Input::mapJoystickButton("0, +axis 1", "throttle");
  Input::onJoyAxisMove(0, 1, 0.8);
  EXPECT_DOUBLE_EQ(Input::getButtonPressure("throttle"), 0.8);
  Input::onJoyAxisMove(0, 1, -0.8);
  EXPECT_EQ(Input::getButtonPressure("throttle"), 0);
  sdl->key(true, 84);
  EXPECT_EQ(Input::getButtonPressure("throttle"), 1);
  Input::mapJoystickButton("9, 1", "ghost");  // a joystick that never connected
  EXPECT_EQ(Input::getButtonPressure("ghost"), 0);
}

// The expected numbers begin with the joystick and the kind: 0 for an axis, 1 for a hat, 2 for a
// button. An axis adds its index and side; a hat adds 0 for horizontal or 1 for vertical, then -1
// for left or up and 1 for right or down; a button adds its number.
struct IdCase {
  const char* id;
  std::vector<int> a;
};

TEST_F(InputJoystickTest, IdentifiersDecode) {
  // The last two cases are malformed: text that is no number decodes to 0 and an unknown hat
  // direction to 0, 0, while a joystick number too large for an int is held at 2147483647.
  const std::vector<IdCase> cases = {
      {"0, -axis 2", {0, 0, 2, -1}}, {"0, +axis 11", {0, 0, 11, 1}}, {"1, up hat", {1, 1, 1, -1}},
      {"2, down hat", {2, 1, 1, 1}}, {"0, left hat", {0, 1, 0, -1}}, {"3, right hat", {3, 1, 0, 1}},
      {"0, 7", {0, 2, 7}},           {"x, y hat", {0, 1, 0, 0}},     {"99999999999, 1", {2147483647, 2, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(JoystickButton::fromID(c.id)->a, c.a) << c.id;
}

TEST_F(InputJoystickTest, SavedBindingsComeBackAndBrokenOnesAreCheckedBeforeUse) {
  Input::mapJoystickButton("0, 3", "fire");
  Input::setJoySensitivity(0.3);
  Input::saveJoystickConfig("pad");
  // Clearing puts the dead zone back to 0.12, so the 0.3 found after loading can only come from
  // the saved data. The load must also refill the control's list, with a single entry.
  Input::clearJoystickConfig();
  EXPECT_DOUBLE_EQ(Input::s.joySensitivity, 0.12);
  Input::loadJoystickConfig("pad");
  EXPECT_EQ(Input::s._joyControlMap.get("0, 3").toString(), "fire");
  EXPECT_EQ(Input::s._controlButtonMap.get("fire").asArray().items.size(), 1u);
  EXPECT_DOUBLE_EQ(Input::s.joySensitivity, 0.3);
  Input::loadJoystickConfig("never saved");
  EXPECT_DOUBLE_EQ(Input::s.joySensitivity, 0.3) << "nothing saved: nothing changes";

  // Saved data of the wrong kinds: a binding to a number, a dead zone as text.
  testing_support::TraceCapture trace;
  // Written straight to the store under the "_jc-" prefix that loading puts before the name.
  // Entries are judged one by one: the number 5 is dropped, "jump" is taken, and the textual dead
  // zone leaves 0.3 in place.
  auto broken = Dynamic::stringMap();
  auto bindings = Dynamic::stringMap();
  bindings.set("0, 1", 5);
  bindings.set("0, 2", "jump");
  broken.set("_joyControlMap", bindings);
  broken.set("joySensitivity", "lots");
  quorvel::utils::saved::saveMap(broken, "_jc-broken", Dynamic());
  Input::loadJoystickConfig("broken");
  EXPECT_FALSE(Input::s._joyControlMap.asStringMap().items.contains("0, 1"));
  EXPECT_EQ(Input::s._joyControlMap.get("0, 2").toString(), "jump");
  EXPECT_DOUBLE_EQ(Input::s.joySensitivity, 0.3);
  EXPECT_TRUE(trace.contains("not a control name"));
  EXPECT_TRUE(trace.contains("dead zone"));
  // Here the bindings as a whole have the wrong kind, an array, so the earlier ones stay, and 2.5
  // is refused as a dead zone although it is a number.
  auto notAMap = Dynamic::stringMap();
  notAMap.set("_joyControlMap", Dynamic::array());
  notAMap.set("joySensitivity", 2.5);
  quorvel::utils::saved::saveMap(notAMap, "_jc-list", Dynamic());
  Input::loadJoystickConfig("list");
  EXPECT_EQ(Input::s._joyControlMap.get("0, 2").toString(), "jump") << "bindings stay";
  EXPECT_DOUBLE_EQ(Input::s.joySensitivity, 0.3) << "out of range";
}

TEST_F(InputJoystickTest, ConnectAndDisconnectAreTracedAndLeaveTheState) {
  testing_support::TraceCapture trace;
  // Bound before joystick 5 connects: a binding needs no device, and without it the press below
  // would not be recorded in `_downJoy`.
  Input::mapJoystickButton("5, 0", "fire");
  kit::input::Joystick::connect(5, "stick", 2);
  EXPECT_TRUE(trace.contains("Connected Joystick: stick"));
  EXPECT_EQ(Input::s._joyAxisState[5].size(), 2u);
  sdl->joyButton(true, 5, 0);
  // Disconnecting releases nothing: the button held at that moment stays in `_downJoy`.
  kit::input::Joystick::disconnect(5);
  EXPECT_TRUE(trace.contains("Disconnected Joystick: stick"));
  EXPECT_EQ(Input::kept._downJoy, std::vector<std::string>{"5, 0"});
}

}  // namespace
