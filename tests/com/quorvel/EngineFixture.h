// An engine on a stage without a window, driven by a hand-set clock, over
// the small written game, whose two scenes (0 and 1) are served empty
// unless a test serves its own.
#pragma once

#include <gtest/gtest.h>

#include "com/quorvel/Config.h"
#include "com/quorvel/Engine.h"
#include "com/quorvel/Input.h"
#include "com/quorvel/EngineRoot.h"
#include "com/quorvel/GameDataFixture.h"
#include "com/quorvel/models/Scene.h"
#include "kit/Lib.h"
#include "kit/display/Stage.h"
#include "kit/tween/Actuate.h"

namespace engine_testing {

class TestRoot : public quorvel::EngineRoot {
 public:
  int screens = 0;
  void initScreen(bool) override { ++screens; }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Lib::setTimer([this] { return now; });
    quorvel::Config::resetStatics();
    quorvel::Config::addChangeListener(&quorvel::Engine::onConfigChanged);
    quorvel::Input::resetStatics();
    quorvel::EngineRoot::logicalWidth = 1024;
    quorvel::EngineRoot::logicalHeight = 520;
    stage = kit::Stage::create(1024, 520);
    quorvel::Engine::stage = stage;
    root = std::make_shared<TestRoot>();
    stage->addChild(root);
  }
  void TearDown() override {
    quorvel::Engine::resetStatics();
    quorvel::Engine::inFocus = true;
    quorvel::Input::resetStatics();
    kit::Actuate::resetStatics();
    kit::Lib::setTimer({});
  }
  quorvel::EnginePtr start() { return quorvel::Engine::create(root); }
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

  int32_t now = 1000;
  kit::StagePtr stage;
  std::shared_ptr<TestRoot> root;
  testing_support::ServedGame served;
};

}  // namespace engine_testing
