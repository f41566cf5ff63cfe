// A started engine whose input listens on the stage, fed by real SDL events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SdlEvents.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/input/Input.h"
#include "kit/input/Joystick.h"

namespace input_testing {

class InputTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine = start();
    sdl = std::make_unique<SdlEvents>(stage.get());
  }
  void TearDown() override {
    sdl.reset();
    engine = nullptr;
    kit::input::Joystick::resetStatics();
    EngineTest::TearDown();
  }
  // One fixed step; `during` runs inside it (as a when-updated listener).
  void step(std::function<void()> during = {}) {
    engine->listeners.whenUpdatedListeners = listOf([during](runtime::Args) {
      if (during) during();
    });
    frame(11);
    engine->mainLoop.acc = 0;
  }
  // A listener that records its first value's text into `log`.
  static runtime::Dynamic recorder(std::vector<std::string>& log, const std::string& tag = {}) {
    return listOf(
        [&log, tag](runtime::Args a) { log.push_back(tag + (a.size() > 1 ? a[0].toString() : std::string())); });
  }

  quorvel::engine::EnginePtr engine;
  std::unique_ptr<SdlEvents> sdl;
};

}  // namespace input_testing
