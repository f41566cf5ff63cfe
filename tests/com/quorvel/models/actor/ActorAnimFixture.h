// A small scene for the actor's animation tests: an actor made without a
// sprite (so its construction needs no position work), given a sprite's
// animations afterwards through addAnim, on the test engine.
//
// The animations' frames are blank images of the frame size at the current
// scale, put in place of the placeholders, so frame sizes are real without
// image files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/BitmapData.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace actor_anim {

using quorvel::settings::Config;
using quorvel::settings::EngineSettings;
using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::actor::Animation;
using quorvel::models::actor::Sprite;

struct Frames {
  int32_t width;
  int32_t height;
  double originX;
  double originY;
};

class ActorAnimTest : public testing_support::GameDataTest {
 protected:
  void TearDown() override {
    EngineSettings::resetStatics();
    Config::s.pixelsnap = false;
    testing_support::GameDataTest::TearDown();
  }

  // An atlas no game has: the animations never try to load image files.
  static constexpr int32_t NO_ATLAS = 987654;

  // An actor without a sprite, then the sprite's animations added.
  ActorPtr actorWith(int32_t physicsMode = Actor::SIMPLE_PHYSICS) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 7;
    s.groupID = 3;
    s.physicsMode = physicsMode;
    auto a = Actor::create(s);
    a->drawing.sprite = sprite;
    for (const auto& [id, model] : sprite->animations) a->addAnim(model);
    return a;
  }

  // A looping animation of `durations.size()` frames, each a blank image.
  std::shared_ptr<Animation> addModel(int32_t id, const std::string& name, Frames f,
                                      std::vector<int32_t> durations = {100, 100}, Animation::Hitboxes hitboxes = {},
                                      Animation::Fixtures fixtures = {}) {
    const auto count = static_cast<int32_t>(durations.size());
    auto model = std::make_shared<Animation>(id, name, sprite, std::move(hitboxes), std::move(fixtures), true, false,
                                             f.width * count, f.height, f.originX, f.originY, std::move(durations),
                                             count, count, 1);
    const double scale = EngineSettings::s.SCALE;
    for (auto& frame : model->frames)
      frame = std::make_shared<kit::BitmapData>(int(f.width * scale), int(f.height * scale), true, 0);
    sprite->animations[id] = model;
    return model;
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
  std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>(55, NO_ATLAS, "Walker", 0, true);
};

}  // namespace actor_anim
