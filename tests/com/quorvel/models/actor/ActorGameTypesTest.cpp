// Every actor type of the game, as the content build writes it, makes an
// actor from its records: the actor shows its sprite's default animation,
// named and sized as the sprite's content file says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/BuiltGameFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::io::Data;
using quorvel::settings::EngineSettings;
using quorvel::models::Actor;
using quorvel::models::ActorSetup;
using quorvel::models::GameModel;
using quorvel::models::actor::ActorType;
using quorvel::models::actor::Animation;
using quorvel::models::actor::Sprite;
using Json = nlohmann::json;

// What the content file says the actor must show.
struct Shown {
  std::string name;
  int width = 0;
  int height = 0;
};

class GameActorTypes : public testing_support::BuiltGameTest {
 protected:
  void SetUp() override {
    BuiltGameTest::SetUp();
    EngineSettings::s.NO_PHYSICS = false;
  }

  // Sprite ID to its default animation in the content file; of two
  // animations with the default ID the later one counts.
  static std::map<int32_t, Shown> defaultsFromContent() {
    const Json sprites =
        Json::parse(std::ifstream(std::filesystem::path(HELIX_SOURCE_DIR) / "content" / "sprites.json"));
    std::map<int32_t, Shown> out;
    for (const auto& s : sprites) {
      Shown shown;
      for (const auto& a : s["animations"])
        if (a["id"] == s["defaultAnimation"]) shown = {a["name"], a["frameWidth"], a["frameHeight"]};
      out[s["id"]] = shown;
    }
    return out;
  }

  // Makes an actor of every type of the given physics modes, as the engine
  // makes one of a type, and checks what it shows.
  void everyTypeOf(std::initializer_list<int32_t> modes) {
    const auto expected = defaultsFromContent();
    auto data = Data::get();
    int made = 0;
    for (const auto& type : data->getAllActorTypes()) {
      if (std::find(modes.begin(), modes.end(), type->physicsMode) == modes.end()) continue;
      SCOPED_TRACE(type->name + " (" + std::to_string(type->ID) + ")");
      auto sprite = std::dynamic_pointer_cast<Sprite>(data->resources.get(type->spriteID));
      ASSERT_TRUE(sprite);
      ASSERT_TRUE(expected.count(sprite->ID));
      const Shown& shown = expected.at(sprite->ID);
      // The scene's atlas would be loaded by now.
      sprite->loadGraphics();

      ActorSetup s;
      s.engine = &engine;
      s.ID = ++made;
      s.groupID = type->groupID;
      s.x = 120;
      s.y = 80;
      s.layerID = engine.layers[0]->ID;
      s.sprite = sprite;
      s.actorType = type;
      s.bodyDef = type->bodyDef;
      s.autoScale = type->autoScale;
      s.ignoreGravity = type->ignoreGravity;
      s.physicsMode = type->physicsMode;
      auto a = Actor::create(s);

      EXPECT_EQ(a->core.physicsMode, type->physicsMode);
      EXPECT_EQ(a->drawing.defaultAnim, shown.name);
      EXPECT_EQ(a->getAnimation(), shown.name);
      ASSERT_TRUE(a->core.currAnimation);
      EXPECT_EQ(a->core.currAnimation, a->drawing.animationMap.at(shown.name));
      EXPECT_TRUE(a->contains(a->core.currAnimation));
      EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 0);
      EXPECT_EQ(a->getWidth(), shown.width);
      EXPECT_EQ(a->getHeight(), shown.height);
      EXPECT_EQ(a->drawing.animationMap.size(), sprite->animations.size() + 1)
          << "its sprite's and the shared empty one";
      EXPECT_TRUE(a->drawing.animationMap.count("recyclingDefault"));
      if (type->physicsMode == Actor::NORMAL_PHYSICS) {
        ASSERT_TRUE(a->core.body);
        EXPECT_EQ(a->drawing.shapeMap.size(), sprite->animations.size());
      }
    }
    EXPECT_GT(made, 0) << "the game has types of these modes";
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

TEST_F(GameActorTypes, EverySimpleAndMinimalTypeShowsItsDefaultAnimation) {
  everyTypeOf({Actor::SIMPLE_PHYSICS, Actor::MINIMAL_PHYSICS});
}

TEST_F(GameActorTypes, EveryNormalTypeShowsItsDefaultAnimation) { everyTypeOf({Actor::NORMAL_PHYSICS}); }

TEST_F(GameActorTypes, OfTwoAnimationsWithTheDefaultIDTheLaterNamesTheDefault) {
  GameModel::get();
  auto sprite = std::make_shared<Sprite>(500, 987654, "Twins", 4, true);
  auto animation = [&](const std::string& name, int32_t width) {
    auto model = std::make_shared<Animation>(4, name, sprite, Animation::Hitboxes{}, Animation::Fixtures{}, false,
                                             false, width, 10, 0, 0, std::vector<int32_t>{100}, 1, 1, 1);
    model->frames[0] = std::make_shared<kit::BitmapData>(width, 10, true, 0);
    return model;
  };
  // Written by name, the map's keys need not be the animations' IDs.
  sprite->animations[1] = animation("first", 12);
  sprite->animations[2] = animation("second", 20);
  ActorSetup s;
  s.engine = &engine;
  s.ID = 1;
  s.sprite = sprite;
  s.physicsMode = Actor::SIMPLE_PHYSICS;
  auto a = Actor::create(s);
  EXPECT_EQ(a->drawing.defaultAnim, "second");
  EXPECT_EQ(a->getAnimation(), "second");
  EXPECT_EQ(a->getWidth(), 20);
}

}  // namespace
