// The bases of the game's scripts: a script declared on GameSceneScript or
// GameActorScript is made by its dotted name as a scene or actor script,
// its class's parent is the runtime base's class (so the operations stay
// reachable by name through it), and its code calls the operation groups
// and the types they name unqualified.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/Class.h"

namespace quorvel::api::game_scripts_test {

class SceneEvents_Bases : public GameSceneScript {
  HELIX_SCRIPT(SceneEvents_Bases)
 public:
  std::string _Text;
  // Operations of two groups and a type one of them names, unqualified.
  void init() override {
    const ImageArg none;
    _Text = toBase64(std::vector<uint8_t>{'h', 'i'}) + (none || hasValue(runtime::Dynamic()) ? "!" : ".");
  }
};

HELIX_DEFINE_SCRIPT(SceneEvents_Bases, GameSceneScript) { c.attribute("Text", &SceneEvents_Bases::_Text); }

class ActorEvents_Bases : public GameActorScript {
  HELIX_SCRIPT(ActorEvents_Bases)
 public:
  int32_t _Roll = 0;
  void init() override {
    _Roll = randomInt(4, 4) + (strCompareBefore(runtime::Dynamic("a"), runtime::Dynamic("b")) ? 1 : 0);
  }
};

HELIX_DEFINE_SCRIPT(ActorEvents_Bases, GameActorScript) { c.attribute("Roll", &ActorEvents_Bases::_Roll); }

}  // namespace quorvel::api::game_scripts_test

namespace {

using quorvel::api::game_scripts_test::ActorEvents_Bases;
using quorvel::api::game_scripts_test::SceneEvents_Bases;
using runtime::Dynamic;

TEST(GameScripts, ASceneScriptOnTheBasesIsASceneScriptWhoseCodeCallsTheOperations) {
  runtime::registerClasses<SceneEvents_Bases>();
  const Dynamic args[] = {Dynamic(0), Dynamic()};
  auto made = std::dynamic_pointer_cast<SceneEvents_Bases>(runtime::createInstance("scripts.SceneEvents_Bases", args));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getClass().parent(), &quorvel::behavior::SceneScript::staticClass());
  made->init();
  EXPECT_EQ(made->_Text, "aGk=.");
  // The group registered its operation by name on the Script class, where
  // scripts call the class-wide operations.
  const std::vector<Dynamic> bytes{Dynamic::array({Dynamic(104), Dynamic(105)})};
  EXPECT_EQ(quorvel::behavior::Script::staticClass().callStatic("toBase64", bytes), Dynamic("aGk="));
}

TEST(GameScripts, AnActorScriptOnTheBasesKeepsItsActorAndCallsTheOperations) {
  runtime::registerClasses<ActorEvents_Bases>();
  auto actor = std::make_shared<quorvel::models::Actor>();
  const Dynamic args[] = {Dynamic(0), Dynamic(actor), Dynamic()};
  auto made = std::dynamic_pointer_cast<ActorEvents_Bases>(runtime::createInstance("scripts.ActorEvents_Bases", args));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getClass().parent(), &quorvel::behavior::ActorScript::staticClass());
  EXPECT_EQ(made->actor, actor);
  made->init();
  EXPECT_EQ(made->_Roll, 5);
}

}  // namespace
