// The actor types whose scripts declare nothing: every one of their classes
// is found by name and leaves its actor alone, and the two banners play
// the fanfare each time one comes on stage.
#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/SoundChannel.h"
#include "runtime/Class.h"
#include "scripts/ScriptedGameFixture.h"
#include "scripts/actors/ActorsWithoutEvents.h"
#include "support/ErrorText.h"

namespace {

using scripts::actors::plainActors;
using runtime::Dynamic;

class ActorsWithoutEventsTest : public scripts_testing::ScriptedGameTest {
 protected:
  // How many channels play the sound.
  int playing(int soundId) const {
    int n = 0;
    for (const auto& channel : engine->channels) {
      auto clip = channel->currentClip.isObject() ? channel->currentClip.as<quorvel::models::Sound>() : nullptr;
      if (!channel->isFree() && clip && clip->ID == soundId) ++n;
    }
    return n;
  }
};

TEST_F(ActorsWithoutEventsTest, EachTypeGetsItsScriptWhichRegistersNothingAndHasNoAttributes) {
  for (const auto& member : plainActors) {
    const std::string name = "ActorEvents_" + std::to_string(member.typeId);
    SCOPED_TRACE(name);
    ASSERT_TRUE(runtime::findClass("scripts." + name));
    auto actor = create(member.typeId, 300, 300);
    ASSERT_TRUE(actor);
    auto script = scriptOf(actor, name);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->toString(), name);
    EXPECT_TRUE(script->scriptInit);
    EXPECT_TRUE(script->nameMap.asStringMap().items.empty());
    EXPECT_TRUE(actor->listeners.whenUpdatedListeners.asArray().items.empty());
    EXPECT_EQ(testing_support::errorOf([&] { script->setField("_Speed", Dynamic(1)); }), "Invalid field:_Speed");
    EXPECT_FALSE(trace.contains("with scripts." + name));
  }
}

TEST_F(ActorsWithoutEventsTest, TheBannersPlayTheFanfareEachTimeOneComesOnStage) {
  create(201, 300, 200);
  create(201, 300, 300);
  EXPECT_EQ(playing(203), 2) << "two banners in one step, two channels";
  auto last = create(204, 300, 100);
  EXPECT_EQ(playing(203), 3);
  quorvel::api::ScriptActors::recycleActor(last);
  create(204, 300, 100);
  EXPECT_EQ(playing(203), 4) << "taken from the pool, it plays again";
  create(163, 300, 100);
  EXPECT_EQ(playing(203), 4);
}

}  // namespace
