// Keys through SDL into the control map: per-step answers, the text buffer,
// simulated keys, the configuration's key names and the reset.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "com/quorvel/settings/Config.h"
#include "kit/events/KeyboardEvent.h"
#include "support/TraceCapture.h"

namespace {

using input_testing::InputTest;
using quorvel::input::Input;
using runtime::Dynamic;

class InputKeyboardTest : public InputTest {};

TEST_F(InputKeyboardTest, AKeyPressedAndReleasedBeforeAStepIsBothInThatStepAndNeitherAfter) {
  Input::define("jump", std::vector<int>{65});
  sdl->tap(65);
  bool pressed = false, released = false, held = true;
  step([&] {
    pressed = Input::pressed("jump");
    released = Input::released("jump");
    held = Input::check("jump");
  });
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(released);
  EXPECT_FALSE(held);
  step([&] {
    pressed = Input::pressed("jump");
    released = Input::released("jump");
  });
  EXPECT_FALSE(pressed);
  EXPECT_FALSE(released);
}

struct ControlCase {
  const char* name;
  std::vector<int> keys;
  bool held;
};

TEST_F(InputKeyboardTest, EveryCodeOfAControlsListCountsAndANegativeCodeIsAnyKey) {
  sdl->key(true, 65);  // only A is down
  const std::vector<ControlCase> cases = {
      {"first of two", {65, 66}, true}, {"last of two", {66, 65}, true},  // the scan reaches every entry, from the last
      {"other key", {66}, false},       {"any key", {-1}, true},         {"empty list", {}, false},
  };
  for (const auto& c : cases) Input::define(c.name, c.keys);
  Input::define("also A", std::vector<int>{65});
  std::vector<std::pair<bool, bool>> answers;
  step([&] {
    for (const auto& c : cases) answers.emplace_back(Input::check(c.name), Input::pressed(c.name));
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(answers[i].first, cases[i].held) << cases[i].name;
    EXPECT_EQ(answers[i].second, cases[i].held) << cases[i].name << " (pressed in the first step)";
  }
  EXPECT_TRUE(Input::check("also A")) << "two controls on one key both report it";
  EXPECT_FALSE(Input::check("no such control"));
  EXPECT_FALSE(Input::pressed("no such control"));
}

TEST_F(InputKeyboardTest, AutoRepeatRecordsNothingButStillTypesAndReachesTheAnyKeyListeners) {
  Input::define("a", std::vector<int>{65});
  std::vector<std::string> heard;
  engine->listeners.whenAnyKeyPressedListeners = listOf([&](runtime::Args a) {
    auto event = a[0].as<kit::KeyboardEvent>();
    heard.push_back(std::to_string(event->keyCode) + (event->repeat ? " repeat" : ""));
  });
  sdl->key(true, 65);
  bool first = false, second = true;
  step([&] { first = Input::pressed("a"); });
  sdl->key(true, 65, true);
  sdl->key(true, 65, true);
  step([&] { second = Input::pressed("a"); });
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(Input::check("a"));
  EXPECT_EQ(heard, (std::vector<std::string>{"65", "65 repeat", "65 repeat"}));
  EXPECT_EQ(Input::s.keyString, "AAA");
  EXPECT_EQ(Input::s._keyNum, 1);
}

TEST_F(InputKeyboardTest, TypedTextKeepsTheLast101CharactersAndIgnoresOtherKeys) {
  sdl->tap(8);  // backspace on an empty buffer
  EXPECT_EQ(Input::s.keyString, "");
  std::string typed;
  for (int i = 0; i < 150; ++i) {
    const int code = 65 + i % 26;
    sdl->tap(code);
    typed += static_cast<char>(code);
  }
  EXPECT_EQ(Input::s.keyString, typed.substr(typed.size() - 101));
  sdl->tap(49);  // a digit, with a shift or not, is its digit
  sdl->key(true, 32, false, KMOD_SHIFT);
  sdl->tap(37);  // an arrow types nothing
  EXPECT_EQ(Input::s.keyString.substr(Input::s.keyString.size() - 2), "1 ");
  sdl->tap(8);
  EXPECT_EQ(Input::s.keyString.back(), '1');
}

TEST_F(InputKeyboardTest, AKeyWithoutAClassicCodeChangesOnlyTheLastKey) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AC_BACK;  // no classic code: SDL's own, far above 7000
  sdl->push(e);
  EXPECT_EQ(Input::s.lastKey, SDLK_AC_BACK);
  EXPECT_EQ(Input::s._keyNum, 0);
  EXPECT_EQ(Input::s._pressNum, 0);
  EXPECT_TRUE(Input::s.keyString.empty());
}

TEST_F(InputKeyboardTest, KeysOfAFrenchDigitRowMoveNoArrowControl) {
  Input::define("left", std::vector<int>{37});
  Input::define("up", std::vector<int>{38});
  Input::define("down", std::vector<int>{40});
  Input::define("home", std::vector<int>{36});
  // "%", "&", "(" and "$" as a French keyboard sends them: SDL's codes 37, 38, 40 and 36.
  for (SDL_Keycode sym : {SDLK_PERCENT, SDLK_AMPERSAND, SDLK_LEFTPAREN, SDLK_DOLLAR}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    sdl->push(e);
  }
  std::vector<bool> answers;
  step([&] {
    for (const char* control : {"left", "up", "down", "home"}) {
      answers.push_back(Input::check(control));
      answers.push_back(Input::pressed(control));
    }
  });
  EXPECT_EQ(answers, std::vector<bool>(8, false));
}

TEST_F(InputKeyboardTest, AKeyWithoutACodeOfItsOwnIsAnyKeyButFiresNoControlBoundToNoKey) {
  // "NOPE" is a name the key table lacks: code 0, like "é" and "ß".
  quorvel::settings::Config::loadFromString(R"({"keys": {"misspelt": ["NOPE"], "misspelt or A": ["NOPE", "A"]}})");
  Input::loadInputConfig();
  Input::define("zero", std::vector<int>{0});
  Input::define("any", std::vector<int>{-1});
  Input::define("A", std::vector<int>{65});
  struct Case {
    const char* control;
    bool onAccentedKey, onA;
  };
  const std::vector<Case> cases = {
      {"misspelt", false, false}, {"misspelt or A", false, true}, {"zero", false, false}, {"any", true, true},
      {"A", false, true},
  };
  // Held, pressed and released, each time in the step the key goes down
  // and up: the accented keys together, then A.
  const auto answers = [&](std::vector<SDL_Keycode> syms) {
    std::vector<std::vector<bool>> seen(cases.size());
    for (bool down : {true, false}) {
      for (SDL_Keycode sym : syms) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        sdl->push(e);
      }
      step([&] {
        for (size_t i = 0; i < cases.size(); ++i) {
          if (down) seen[i].push_back(Input::check(cases[i].control));
          seen[i].push_back(down ? Input::pressed(cases[i].control) : Input::released(cases[i].control));
        }
      });
    }
    return seen;
  };
  const auto accented = answers({0xE9 /* é */, 0xDF /* ß */});
  const auto a = answers({SDLK_a});
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(accented[i], std::vector<bool>(3, cases[i].onAccentedKey)) << cases[i].control << " on é and ß";
    EXPECT_EQ(a[i], std::vector<bool>(3, cases[i].onA)) << cases[i].control << " on A";
  }

  // The key-code queries: code 0 is no key, -1 any key.
  sdl->push([] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = 0xE9;
    return e;
  }());
  EXPECT_EQ(Input::s.lastKey, 0);
  EXPECT_FALSE(Input::checkKey(0));
  EXPECT_FALSE(Input::pressedKey(0));
  EXPECT_TRUE(Input::checkKey(-1));
  EXPECT_TRUE(Input::pressedKey(-1));
}

TEST_F(InputKeyboardTest, SimulatedKeysUseTheFirstCodeOrZeroAndCallKeyListenersOnlyAfterThePoll) {
  Input::define("empty", std::vector<int>{});
  Input::simulateKeyPress("empty");
  EXPECT_EQ(Input::s._keyNum, 1) << "an empty list simulates key code 0";
  EXPECT_TRUE(Input::checkKey(-1)) << "a key went down";
  EXPECT_FALSE(Input::checkKey(0)) << "code 0 names no key";
  Input::simulateKeyRelease("empty");
  EXPECT_FALSE(Input::checkKey(-1));
  Input::simulateKeyPress("never defined");  // ignored
  EXPECT_EQ(Input::s._keyNum, 0);

  Input::define("fire", std::vector<int>{70, 71});
  std::vector<std::string> calls;
  engine->listeners.whenKeyPressedListeners.set(
      "fire", listOf([&](runtime::Args a) { calls.push_back(a[0].toString() + "/" + a[1].toString()); }));
  engine->listeners.hasKeyPressedListeners = true;
  // Before the step's poll: the poll reports it.
  Input::simulateKeyPress("fire");
  EXPECT_TRUE(calls.empty());
  step();
  EXPECT_EQ(calls, std::vector<std::string>{"true/false"});
  // After the poll (from a when-updated listener): at once, and the record
  // is carried into the next step, whose pollers have not seen it yet: its
  // poll reports it again, and once only.
  calls.clear();
  step([] { Input::simulateKeyRelease("fire"); });
  EXPECT_EQ(calls, std::vector<std::string>{"false/true"});
  bool releasedInNextStep = false;
  step([&] { releasedInNextStep = Input::released("fire"); });
  EXPECT_TRUE(releasedInNextStep) << "a poller of the next step sees the release";
  EXPECT_EQ(calls, (std::vector<std::string>{"false/true", "false/true"}));
  step();
  EXPECT_EQ(calls.size(), 2u) << "carried one step only";
  calls.clear();
  Input::simulateKeyPress("fire");
  step();
  step([] {
    Input::simulateKeyRelease("fire");
    Input::simulateKeyPress("fire");
  });
  bool pressedInNextStep = false;
  step([&] { pressedInNextStep = Input::pressed("fire"); });
  EXPECT_TRUE(pressedInNextStep);
  EXPECT_TRUE(Input::check("fire"));
  EXPECT_EQ(Input::s.lastKey, 70);
}

// Wherever in a step a key is simulated, its control's key listeners hear
// of it once in that step: before the poll and during it (from a listener
// of a control polled earlier) through the poll only, after it at once.
// Only a key simulated after the poll is reported again in the next step.
enum class SimulatedFrom { PointerListener, EarlierKeyListener, UpdatedListener };
struct SimulatedCase {
  const char* phase;
  SimulatedFrom from;
  size_t callsInNextStep;
};
void PrintTo(const SimulatedCase& c, std::ostream* out) { *out << c.phase; }

class SimulatedKeyInAStepTest : public InputTest, public ::testing::WithParamInterface<SimulatedCase> {};

TEST_P(SimulatedKeyInAStepTest, CallsTheControlsKeyListenersOnceInThatStep) {
  const SimulatedCase& c = GetParam();
  const auto simulate = [] { Input::simulateKeyPress("second"); };
  const auto simulateFrom = [&](SimulatedFrom from) {
    return listOf([&c, simulate, from](runtime::Args) {
      if (c.from == from) simulate();
    });
  };
  Input::define("first", std::vector<int>{70});
  Input::define("second", std::vector<int>{71});
  std::vector<std::string> heard;
  // In this order, so that the poll reaches "first" before "second".
  engine->listeners.whenKeyPressedListeners.set("first", simulateFrom(SimulatedFrom::EarlierKeyListener));
  engine->listeners.whenKeyPressedListeners.set(
      "second", listOf([&](runtime::Args a) { heard.push_back(a[0].toString() + "/" + a[1].toString()); }));
  engine->listeners.hasKeyPressedListeners = true;
  engine->listeners.whenMousePressedListeners = simulateFrom(SimulatedFrom::PointerListener);
  sdl->button(true, SDL_BUTTON_LEFT, 4, 4);
  sdl->key(true, 70);

  step([&] {
    if (c.from == SimulatedFrom::UpdatedListener) simulate();
  });
  EXPECT_EQ(heard, std::vector<std::string>{"true/false"}) << c.phase;
  EXPECT_TRUE(Input::check("second"));
  step();
  EXPECT_EQ(heard.size(), 1 + c.callsInNextStep) << c.phase;
}

// Simulated from a pointer listener (before the poll), from the key
// listener of a control the poll reached first, and from a when-updated
// listener (after the poll).
INSTANTIATE_TEST_SUITE_P(WhereInTheStep, SimulatedKeyInAStepTest,
                         ::testing::Values(SimulatedCase{"BeforeThePoll", SimulatedFrom::PointerListener, 0},
                                           SimulatedCase{"DuringThePoll", SimulatedFrom::EarlierKeyListener, 0},
                                           SimulatedCase{"AfterThePoll", SimulatedFrom::UpdatedListener, 1}),
                         [](const auto& info) { return std::string(info.param.phase); });

TEST_F(InputKeyboardTest, TheConfiguredKeyNamesBecomeCodesAndOddEntriesBecomeZero) {
  Input::define("kept", std::vector<int>{9});
  quorvel::settings::Config::loadFromString(
      R"({"keys": {"up": ["UP", "W"], "two": ["NUMBER_2"], "odd": ["a", "NOPE", 7, null], "lone": "SPACE"}})");
  Input::loadInputConfig();  // as the application does after reading the file
  const auto text = [](const char* control) { return Input::getControlMap().get(control).toString(); };
  EXPECT_EQ(text("up"), "[38,87]");
  EXPECT_EQ(text("two"), "[50]");
  EXPECT_EQ(text("odd"), "[0,0,0,0]");
  EXPECT_EQ(text("lone"), "[32]");
  EXPECT_EQ(text("kept"), "[9]") << "controls the configuration does not name keep their lists";
}

TEST_F(InputKeyboardTest, AControlsListIsTheGivenListItself) {
  auto list = Dynamic::array({Dynamic(65)});
  Input::define("c", list);
  list.asArray().items[0] = Dynamic(66);
  sdl->key(true, 66);
  EXPECT_TRUE(Input::check("c"));
}

TEST_F(InputKeyboardTest, AResetForgetsEverythingAndStopsListening) {
  Input::define("a", std::vector<int>{65});
  sdl->key(true, 65);
  Input::resetStatics();
  EXPECT_FALSE(Input::check("a"));
  EXPECT_FALSE(Input::checkKey(65));
  EXPECT_TRUE(Input::s.keyString.empty());
  sdl->key(true, 66);
  EXPECT_EQ(Input::s._keyNum, 0) << "the stage's listeners are gone";
  Input::enable();
  sdl->key(true, 66);
  EXPECT_EQ(Input::s._keyNum, 1);
}

TEST_F(InputKeyboardTest, AKeyListenerThrowingTextIsTracedAndTheNextStillRuns) {
  int second = 0;
  auto list = listOf([](runtime::Args) { runtime::throwText("broken listener"); });
  list.asArray().items.push_back(Dynamic::function([&](runtime::Args) {
    ++second;
    return Dynamic();
  }));
  engine->listeners.whenAnyKeyReleasedListeners = list;
  testing_support::TraceCapture trace;
  sdl->tap(65);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(trace.contains("broken listener"));
}

}  // namespace
