// An engine on a stage without a window, driven by a hand-set clock, over
// the small written game, whose two scenes (0 and 1) are served empty
// unless a test serves its own.
#pragma once

#include <gtest/gtest.h>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/engine/EngineRoot.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/settings/Config.h"
#include "kit/Lib.h"
#include "kit/display/Stage.h"
#include "kit/tween/Actuate.h"

namespace engine_testing {

class TestRoot : public quorvel::engine::EngineRoot {
 public:
  int screens = 0;
  void initScreen(bool) override { ++screens; }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Lib::setTimer([this] { return now; });
    quorvel::settings::Config::resetStatics();
    quorvel::settings::Config::addChangeListener(&quorvel::engine::Engine::onConfigChanged);
    quorvel::input::Input::resetStatics();
    quorvel::engine::EngineRoot::s.logicalWidth = 1024;
    quorvel::engine::EngineRoot::s.logicalHeight = 520;
    stage = kit::Stage::create(1024, 520);
    quorvel::engine::Engine::s.stage = stage;
    root = std::make_shared<TestRoot>();
    stage->addChild(root);
  }
  void TearDown() override {
    quorvel::engine::Engine::resetStatics();
    quorvel::engine::Engine::kept.inFocus = true;
    quorvel::input::Input::resetStatics();
    kit::Actuate::resetStatics();
    kit::Lib::setTimer({});
  }
  quorvel::engine::EnginePtr start() { return quorvel::engine::Engine::create(root); }
  // The record file of scene `id` (0 or 1, the scenes the game lists).
  void serveScene(int32_t id, testing_support::Bytes records) {
    served.game.files[testing_support::GameFiles::sceneFileName(id)] = std::move(records);
  }
  // One displayed frame `delta` ms after the last.
  void frame(int32_t delta) {
    now += delta;
    stage->broadcastEnterFrame();
  }
  // A listener list holding one function.
  static runtime::Dynamic listOf(std::function<void(runtime::Args)> fn) {
    return runtime::Dynamic::array({runtime::Dynamic::function([fn](runtime::Args a) {
      fn(a);
      return runtime::Dynamic();
    })});
  }

  int64_t now = 1000;  // the kit's 64-bit count; getTimer wraps it to 32 bits
  kit::StagePtr stage;
  std::shared_ptr<TestRoot> root;
  testing_support::ServedGame served;
};

}  // namespace engine_testing
