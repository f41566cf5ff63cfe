// An engine on a 1024 x 520 stage (scale 1) with a hand-set tween clock,
// for driving transitions directly: start one, move the clock, advance the
// tween kit and let it draw.
#pragma once

#include <gtest/gtest.h>

#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "kit/tween/Actuate.h"

namespace transition_testing {

class TransitionTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    quorvel::engine::startup();
    kit::SimpleActuator::getTime = [this] { return seconds; };
    engine = start();
  }
  // The tween clock at `at` seconds, the tweens advanced, and one draw.
  void drawAt(quorvel::graphics::transitions::Transition& t, double at) {
    seconds = at;
    kit::Actuate::update();
    t.draw({});
  }
  int layerChildren() const { return engine->transitionLayer->numChildren(); }

  double seconds = 0;
  quorvel::engine::EnginePtr engine;
};

}  // namespace transition_testing
