/*
 * Checks how an actor type, which has no graphics of its own here, passes graphics calls on to the
 * sprite it names by identifier, and how the game data builds its list of actor types. The types
 * are put into the data's resource table by hand, because the sprite is looked up there when a
 * call is passed on.
 */
#include "com/quorvel/models/actor/ActorType.h"

#include <gtest/gtest.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/physics/B2BodyDef.h"

namespace {

using quorvel::io::Data;
using quorvel::models::actor::ActorType;
using quorvel::physics::B2BodyDef;
using testing_support::GameDataTest;

// Stands in for a sprite and records the order of the calls that reach it.
struct GraphicsLog : quorvel::models::Resource {
  using Resource::Resource;
  std::string calls;
  void loadGraphics() override { calls += "load "; }
  void unloadGraphics() override { calls += "unload "; }
};

std::shared_ptr<ActorType> typeWithSprite(int32_t id, int32_t spriteID, int32_t atlasID = 1) {
  return std::make_shared<ActorType>(id, atlasID, "Type" + std::to_string(id), 3, spriteID,
                                     runtime::Dynamic::stringMap(), std::make_shared<B2BodyDef>(), 0, true, true,
                                     false);
}

TEST_F(GameDataTest, ActorTypeGraphicsCallsGoToItsSprite) {
  auto data = Data::get();
  auto sprite = std::make_shared<GraphicsLog>(50, "Look", 2);
  data->resources.set(50, sprite);
  auto type = typeWithSprite(51, 50);
  type->loadGraphics();
  type->unloadGraphics();
  // Arrives at the sprite as an unload followed by a load, which gives the last two words of the
  // log.
  type->reloadGraphics(7);
  EXPECT_EQ(sprite->calls, "load unload unload load ");
  EXPECT_EQ(type->toString(), "Type51");
  EXPECT_EQ(runtime::Dynamic(type).callMethod("toString", {}), runtime::Dynamic("Type51"));
}

TEST_F(GameDataTest, ActorTypesNamingEachOtherAsSpriteDoNotRecurse) {
  auto data = Data::get();
  // The identifiers name actor types where sprites are expected: 52 and 53 point at each other and
  // 54 at itself. Passing calls on blindly would recurse until the stack ran out.
  auto a = typeWithSprite(52, 53), b = typeWithSprite(53, 52), self = typeWithSprite(54, 54);
  data->resources.set(52, a);
  data->resources.set(53, b);
  data->resources.set(54, self);
  a->loadGraphics();
  self->unloadGraphics();
  SUCCEED() << "the chains end";
}

TEST_F(GameDataTest, ScaleChangeLeavesActorTypesToTheirSprites) {
  auto data = Data::get();
  auto sprite = std::make_shared<GraphicsLog>(55, "Look", 2);  // an inactive atlas
  data->resources.set(55, sprite);
  // The type's own atlas is active, so a reload that included types would pass through to the
  // sprite, whose atlas is not.
  data->resources.set(56, typeWithSprite(56, 55, 1));  // an active atlas
  data->reloadScaledResources();
  EXPECT_EQ(sprite->calls, "");
}

TEST_F(GameDataTest, AllActorTypesAreBuiltOnceKeepingModelsAlreadyBuilt) {
  auto data = Data::get();
  // Builds model 18 ahead of the others, so the list must reuse this object and not make a second
  // one.
  auto wall = data->resources.get(18);
  auto all = data->getAllActorTypes();
  EXPECT_TRUE(data->actorTypesLoaded);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], wall) << "one identifier keeps one model";
  EXPECT_EQ(all[1]->ID, 17);
  EXPECT_FALSE(data->resources.exists(16)) << "sprites are not built with them";
  // With actorTypesLoaded set, a later call just collects what the table still holds, so the
  // removed 17 does not come back.
  data->resources.remove(17);
  EXPECT_EQ(data->getAllActorTypes(),
            (std::vector<std::shared_ptr<ActorType>>{std::dynamic_pointer_cast<ActorType>(wall)}))
      << "later calls build nothing";
}

}  // namespace
