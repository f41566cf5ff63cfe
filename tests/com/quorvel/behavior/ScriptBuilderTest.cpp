// The declaration form of the game's scripts: a class declared with it is
// made by its dotted name from the arguments a behaviour passes, has its
// attributes as fields under the field-name rule, lists them in its name
// map in declaration order, starts with every attribute at its type's
// default, and answers the base operations by name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/Actor.h"
#include "runtime/Class.h"

namespace quorvel::behavior::builder_test {

class SceneEvents_Builder : public SceneScript {
  HELIX_SCRIPT(SceneEvents_Builder)
 public:
  // Initialised away from the defaults, which making the script restores.
  double _Speed = 7;
  bool _Win = true;
  std::string _Title = "title";
  runtime::Dynamic _Anything = runtime::Dynamic(3);
  std::shared_ptr<models::Actor> _Target = std::make_shared<models::Actor>();
  int32_t _16 = 5;
  double _Region1 = 1;
  double _Region12 = 1;
  double _ViralGenomeCount = 1;
  int inits = 0;
  void init() override { ++inits; }
};

HELIX_DEFINE_SCRIPT(SceneEvents_Builder, SceneScript) {
  c.attribute("Speed", &SceneEvents_Builder::_Speed)
      .attribute("Win?", &SceneEvents_Builder::_Win)
      .attribute("Title", &SceneEvents_Builder::_Title)
      .attribute("Anything", &SceneEvents_Builder::_Anything)
      .attribute("Target", &SceneEvents_Builder::_Target)
      .attribute("1-6", &SceneEvents_Builder::_16)
      .attribute("Region 1", &SceneEvents_Builder::_Region1)
      .attribute("Region1", &SceneEvents_Builder::_Region12)
      .attribute("Viral Genome Count", &SceneEvents_Builder::_ViralGenomeCount);
}

class ActorEvents_Builder : public ActorScript {
  HELIX_SCRIPT(ActorEvents_Builder)
 public:
  double _Lives = 3;
  std::vector<std::string> forwarded;
  void forwardMessage(const std::string& message) override { forwarded.push_back(message); }
};

HELIX_DEFINE_SCRIPT(ActorEvents_Builder, ActorScript) { c.attribute("Lives", &ActorEvents_Builder::_Lives); }

}  // namespace quorvel::behavior::builder_test

namespace {

using quorvel::behavior::Script;
using quorvel::behavior::builder_test::ActorEvents_Builder;
using quorvel::behavior::builder_test::SceneEvents_Builder;
using runtime::Dynamic;

class ScriptBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::registerClasses<SceneEvents_Builder, ActorEvents_Builder>();
  }
  template <class T>
  static std::shared_ptr<T> make(const char* name, std::vector<Dynamic> args) {
    return std::dynamic_pointer_cast<T>(runtime::createInstance(name, args));
  }
};

TEST_F(ScriptBuilderTest, ASceneScriptIsMadeByNameWithItsAttributesAtTheirDefaults) {
  auto script = make<SceneEvents_Builder>("scripts.SceneEvents_Builder", {0, Dynamic()});
  ASSERT_TRUE(script);
  EXPECT_EQ(script->getClass().name(), "scripts.SceneEvents_Builder");
  EXPECT_TRUE(script->getClass().isSubclassOf(quorvel::behavior::SceneScript::staticClass()));
  EXPECT_EQ(script->_Speed, 0);
  EXPECT_FALSE(script->_Win);
  EXPECT_EQ(script->_Title, "") << "a text attribute starts empty, not as the text \"null\"";
  EXPECT_TRUE(script->_Anything.isNull());
  EXPECT_EQ(script->_Target, nullptr);
  EXPECT_EQ(script->_16, 0);
  EXPECT_EQ(script->_Region12, 0);
  EXPECT_EQ(script->inits, 0) << "making a script does not start it";
}

TEST_F(ScriptBuilderTest, TheNameMapListsEachDisplayNameWithItsFieldInDeclarationOrder) {
  auto script = make<SceneEvents_Builder>("scripts.SceneEvents_Builder", {0, Dynamic()});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Speed", "_Speed"},   {"Win?", "_Win"},         {"Title", "_Title"},
      {"Anything", "_Anything"}, {"Target", "_Target"}, {"1-6", "_16"},
      {"Region 1", "_Region1"},  {"Region1", "_Region12"}, {"Viral Genome Count", "_ViralGenomeCount"},
  };
  std::vector<std::pair<std::string, std::string>> listed;
  for (const auto& [display, field] : script->nameMap.asStringMap().items) listed.emplace_back(display, field.toString());
  EXPECT_EQ(listed, expected);
  for (const auto& [display, field] : expected) EXPECT_EQ(script->toInternalName(display), field);
}

TEST_F(ScriptBuilderTest, EachAttributeIsItsOwnFieldByName) {
  auto script = make<SceneEvents_Builder>("scripts.SceneEvents_Builder", {0, Dynamic()});
  Dynamic self(script);
  self.set("_Region1", 4);
  self.set("_Region12", 8);
  self.set(script->toInternalName("Title"), "Phage");
  self.set("_16", 2.9);  // a number written into an integer field is truncated
  EXPECT_EQ(script->_Region1, 4);
  EXPECT_EQ(script->_Region12, 8);
  EXPECT_EQ(script->_Title, "Phage");
  EXPECT_EQ(script->_16, 2);
  EXPECT_EQ(self.get("_Region12").toFloat(), 8);
}

TEST_F(ScriptBuilderTest, TheBaseOperationsAreCalledByNameAndReachTheDeclaredOverrides) {
  auto scene = make<SceneEvents_Builder>("scripts.SceneEvents_Builder", {0, Dynamic()});
  Dynamic(scene).callMethod("init", {});
  EXPECT_EQ(scene->inits, 1);
  Dynamic(scene).callMethod("forwardMessage", std::vector<Dynamic>{"anything"});  // the empty one
  Dynamic(scene).callMethod("disableThisBehavior", {});  // no behaviour: nothing

  auto actor = make<ActorEvents_Builder>("scripts.ActorEvents_Builder", {0, Dynamic(), Dynamic()});
  Dynamic(actor).callMethod("forwardMessage", std::vector<Dynamic>{"hit"});
  EXPECT_EQ(actor->forwarded, std::vector<std::string>{"hit"});
}

TEST_F(ScriptBuilderTest, AnActorScriptKeepsTheActorItWasMadeFor) {
  auto owner = std::make_shared<quorvel::models::Actor>();
  auto script = make<ActorEvents_Builder>("scripts.ActorEvents_Builder", {0, Dynamic(owner), Dynamic()});
  ASSERT_TRUE(script);
  EXPECT_EQ(script->actor, owner);
  EXPECT_EQ(script->ownActor(), owner.get());
  EXPECT_EQ(script->_Lives, 0);
  EXPECT_EQ(script->toInternalName("Lives"), "_Lives");
  auto orphan = make<ActorEvents_Builder>("scripts.ActorEvents_Builder", {0, Dynamic("not an actor"), Dynamic()});
  EXPECT_EQ(orphan->actor, nullptr);
}

TEST_F(ScriptBuilderTest, TheFieldNameRuleKeepsLettersAndDigitsAndNumbersAClash) {
  const auto& cls = SceneEvents_Builder::staticClass();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Fresh Name", "_FreshName"},  // not taken
      {"Speed!", "_Speed2"},         // "_Speed" is taken
      {"Region1", "_Region13"},      // "_Region1" and "_Region12" are taken
      {"", "_"},
  };
  for (const auto& [display, field] : cases) EXPECT_EQ(quorvel::behavior::attributeFieldName(display, cls), field);
}

}  // namespace
