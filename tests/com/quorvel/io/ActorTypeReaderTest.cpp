/*
 * Loads the test game's data and checks the actor types built from its records. Types are fetched
 * by id from the shared resources, then their body definition, their own flags and their attached
 * behaviours are compared with what the game files hold. Types 17 and 18 are a contrasting pair: a
 * dynamic body with behaviours, and a kinematic body without any.
 */
#include "com/quorvel/io/ActorTypeReader.h"

#include <gtest/gtest.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/physics/B2BodyDef.h"

namespace {

using quorvel::io::Data;
using quorvel::models::behaviors::BehaviorInstance;
using quorvel::models::actor::ActorType;
using testing_support::GameDataTest;

// Gives null both for an unknown id and for a resource of another kind, since the cast of either
// yields null.
std::shared_ptr<ActorType> typeOf(int32_t id) {
  return std::dynamic_pointer_cast<ActorType>(Data::get()->resources.get(id));
}

TEST_F(GameDataTest, ActorTypeBodyTemplateAndFlags) {
  struct Case {
    int32_t id;
    b2BodyType body;
    bool typeIgnoresGravity;
  };
  for (const Case& c : {Case{17, b2_dynamicBody, false}, Case{18, b2_kinematicBody, true}}) {
    auto type = typeOf(c.id);
    ASSERT_TRUE(type) << c.id;
    const auto& body = *type->bodyDef;
    EXPECT_EQ(body.def.type, c.body) << c.id;
    EXPECT_FALSE(body.ignoreGravity) << "the body definition keeps the record's flag";
    // The type's flag can differ from its body definition's: for the kinematic type 18 the type
    // ignores gravity while the definition still says false.
    EXPECT_EQ(type->ignoreGravity, c.typeIgnoresGravity) << c.id;
    EXPECT_TRUE(body.def.fixedRotation);
    EXPECT_TRUE(body.def.bullet);
    EXPECT_TRUE(body.def.enabled);
    EXPECT_TRUE(body.def.awake);
    EXPECT_FALSE(body.def.allowSleep);
    EXPECT_FLOAT_EQ(body.def.linearDamping, 0.5f);
    EXPECT_FLOAT_EQ(body.def.angularDamping, 0.25f);
    // 0.4 has no exact binary form, so a value stored in single precision differs from the double
    // 0.4 and is compared as a float. The masses 2 and 3 are exact in both, so they can be
    // compared as doubles.
    EXPECT_FLOAT_EQ(float(body.friction), 0.4f) << "records keep single precision";
    EXPECT_FLOAT_EQ(float(body.bounciness), 0.2f);
    EXPECT_DOUBLE_EQ(body.mass, 2);
    EXPECT_DOUBLE_EQ(body.aMass, 3);
    EXPECT_EQ(body.groupID, 3) << "left at its default";
    EXPECT_EQ(type->physicsMode, 1);
    EXPECT_TRUE(type->autoScale);
    EXPECT_FALSE(type->pausable);
  }
  EXPECT_EQ(typeOf(17)->spriteID, 16);
  EXPECT_EQ(typeOf(17)->toString(), "PhageType");
}

TEST_F(GameDataTest, ActorTypeBehavioursWithTheEventSnippet) {
  const auto& phage = typeOf(17)->behaviorValues.asStringMap().items;
  std::vector<std::string> keys;
  for (const auto& [key, value] : phage) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"3", "40"})) << "the disabled attachment is left out";
  auto walker = phage.at("3").as<BehaviorInstance>();
  EXPECT_EQ(walker->values.get("1"), runtime::Dynamic(7));
  // The event snippet becomes an attachment like the others, keyed by its id 40, but with no
  // values.
  auto events = phage.at("40").as<BehaviorInstance>();
  EXPECT_EQ(events->behaviorID, 40);
  EXPECT_TRUE(events->values.asStringMap().items.empty());
  EXPECT_TRUE(typeOf(18)->behaviorValues.asStringMap().items.empty()) << "event snippet -1 adds nothing";
}

}  // namespace
