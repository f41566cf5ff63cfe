// Behaviours and attributes as made by name and with an engine: a live
// behaviour finds its script class by name, a definition looks nothing up.
#include <gtest/gtest.h>

#include "../EngineFixture.h"
#include "com/quorvel/behavior/Attribute.h"
#include "com/quorvel/behavior/Behavior.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::behavior::Attribute;
using quorvel::behavior::Behavior;
using runtime::Dynamic;

class BehaviorTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Classes the game registers anyway; registering again changes nothing.
    runtime::registerClass(Attribute::staticClass());
  }
  static std::shared_ptr<Behavior> make(const quorvel::EnginePtr& engine, const std::string& classname) {
    return std::make_shared<Behavior>(Dynamic(), engine, 9, "Mover", classname, true, false, Dynamic::stringMap(),
                                      "scene", false);
  }
};

TEST_F(BehaviorTest, WithAnEngineTheClassIsFoundByNameAndWithoutNone) {
  auto engine = start();
  testing_support::TraceCapture traces;
  EXPECT_EQ(make(engine, "com.quorvel.behavior.Attribute")->cls, &Attribute::staticClass());
  EXPECT_EQ(make(engine, "scripts.Missing")->cls, nullptr) << "a name that is not registered";
  EXPECT_EQ(make(nullptr, "com.quorvel.behavior.Attribute")->cls, nullptr) << "a definition resolves nothing";
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(BehaviorTest, BothAreMadeAndReadByName) {
  auto engine = start();
  runtime::registerClass(Behavior::staticClass());
  Dynamic attributes = Dynamic::stringMap();
  auto attribute = runtime::createInstance("com.quorvel.behavior.Attribute",
                                           std::vector<Dynamic>{7, "speed", "Speed", 2.5, "number", Dynamic(), true});
  attributes.set("7", Dynamic(attribute));
  auto made = runtime::createInstance("com.quorvel.behavior.Behavior",
                                      std::vector<Dynamic>{Dynamic(engine), Dynamic(engine), 9, "Mover",
                                                           "com.quorvel.behavior.Attribute", true, false, attributes,
                                                           "scene", true});
  Dynamic behavior(made);
  EXPECT_EQ(behavior.get("engine").as<quorvel::Engine>(), engine);
  EXPECT_EQ(behavior.get("parent").as<quorvel::Engine>(), engine);
  EXPECT_EQ(behavior.get("cls").toString(), "com.quorvel.behavior.Attribute");
  EXPECT_EQ(behavior.get("ID").toInt(), 9);
  EXPECT_TRUE(behavior.get("isEvent").toBool());
  EXPECT_FALSE(behavior.get("drawable").toBool());
  EXPECT_TRUE(behavior.get("script").isNull());
  Dynamic speed = behavior.get("attributes").get("7");
  EXPECT_EQ(speed.get("fullName").toString(), "Speed");
  EXPECT_EQ(speed.get("value").toFloat(), 2.5);
  EXPECT_TRUE(speed.get("realValue").isNull());
  EXPECT_TRUE(speed.get("hidden").toBool());
  behavior.set("enabled", false);
  EXPECT_FALSE(made->getField("enabled").toBool());
}

TEST_F(BehaviorTest, AnEngineThatIsGoneReadsAsNullAndCallsThroughItAreTextErrors) {
  auto engine = start();
  Dynamic behavior(make(engine, "scripts.Missing"));
  EXPECT_EQ(behavior.get("engine").as<quorvel::Engine>(), engine);
  EXPECT_EQ(testing_support::errorOf([&] { behavior.set("engine", behavior); }), "Bad Cast")
      << "only an engine may be stored";
  // A restart lets the old engine go while a script still holds the behaviour.
  quorvel::Engine::resetStatics();
  engine.reset();
  EXPECT_TRUE(behavior.get("engine").isNull());
  EXPECT_EQ(testing_support::errorOf([&] { behavior.get("engine").callMethod("pause", {}); }), "Null Object Reference");
  behavior.set("engine", Dynamic());
  EXPECT_TRUE(behavior.get("engine").isNull());
}

}  // namespace
