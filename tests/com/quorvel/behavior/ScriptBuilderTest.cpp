// The declaration form of the game's scripts, on test scripts declared the
// way the game's are: a class declared with it is made by its dotted name
// from the arguments a behaviour passes, starts with every attribute at its
// declared default, has its attributes as fields under the field-name rule
// or their own names, lists them in its name map in declaration order (an
// actor behaviour's "Actor" entry first or where it is placed), converts
// what is written by name to each attribute's kind, lists its own fields
// first, refuses unknown names as the runtime does, and can be made
// without construction.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"

namespace quorvel::behavior::builder_test {

using runtime::Dynamic;

// An actor behaviour with the shapes of the game's tables: defaults other
// than 0, false and "", attributes that name their own fields, and the
// "Actor" entry right after the first attribute.
class Design_7_7_Mover : public ActorScript {
  HELIX_SCRIPT(Design_7_7_Mover)
 public:
  Dynamic _DownControl;
  // Defaults other than zero matter: they let a test tell a constructed script from one made
  // without construction, where this reads 0.
  double _Speed = 30;
  bool _UseControls = true;
  bool _PreferVertical = false;
  std::string _Mode;
  // A typed pointer, unlike the Dynamic above: it can hold a region or null, and writing any other
  // object leaves null.
  std::shared_ptr<models::Region> _Zone;
  // These two lack the underscore of the field-name rule, so their declarations have to give the
  // field name explicitly.
  double x = 0;
  double initAngle = 90;
  int inits = 0;
  void init() override { ++inits; }
};

// The order of these calls is the order of the name map and of the field list. The three-argument
// form takes the field name as given, the two-argument form derives it from the display name.
HELIX_DEFINE_SCRIPT(Design_7_7_Mover, ActorScript) {
  c.attribute("Down Control", &Design_7_7_Mover::_DownControl)
      .actorEntry()
      .attribute("Speed", &Design_7_7_Mover::_Speed)
      .attribute("Use Controls", &Design_7_7_Mover::_UseControls)
      .attribute("Prefer Vertical", &Design_7_7_Mover::_PreferVertical)
      .attribute("Mode", &Design_7_7_Mover::_Mode)
      .attribute("Zone", &Design_7_7_Mover::_Zone)
      .attribute("x", "x", &Design_7_7_Mover::x)
      .attribute("Initial Angle", "initAngle", &Design_7_7_Mover::initAngle);
}

// An actor behaviour that leaves the "Actor" entry to the form.
class Design_3_3_Still : public ActorScript {
  HELIX_SCRIPT(Design_3_3_Still)
 public:
  double _Speed = 7;
};

// Without a call to actorEntry, the "Actor" entry is placed ahead of the first attribute.
HELIX_DEFINE_SCRIPT(Design_3_3_Still, ActorScript) { c.attribute("Speed", &Design_3_3_Still::_Speed); }

// A scene script, with the field-name rule's clashes.
class SceneEvents_Builder : public SceneScript {
  HELIX_SCRIPT(SceneEvents_Builder)
 public:
  bool _Win = false;
  int32_t _16 = 0;
  // "Region 1" and "Region1" both reduce to _Region1. The one declared first keeps that name and
  // the next gets a 2 appended, giving _Region12.
  double _Region1 = 0;
  double _Region12 = 0;
  double _ViralGenomeCount = 0;
  int inits = 0;
  void init() override { ++inits; }
};

// The order decides who wins a clash: swapping the two region lines would swap their fields. "1-6"
// loses its dash and becomes _16.
HELIX_DEFINE_SCRIPT(SceneEvents_Builder, SceneScript) {
  c.attribute("Win?", &SceneEvents_Builder::_Win)
      .attribute("1-6", &SceneEvents_Builder::_16)
      .attribute("Region 1", &SceneEvents_Builder::_Region1)
      .attribute("Region1", &SceneEvents_Builder::_Region12)
      .attribute("Viral Genome Count", &SceneEvents_Builder::_ViralGenomeCount);
}

// An actor type's event script: no "Actor" entry.
class ActorEvents_Builder : public ActorScript {
  HELIX_SCRIPT(ActorEvents_Builder)
 public:
  double _Lives = 3;
  std::vector<std::string> forwarded;
  // Records each message, so a test can see that a call by name reaches this override and not the
  // empty base version.
  void forwardMessage(const std::string& message) override { forwarded.push_back(message); }
};

// Declared just like Design_3_3_Still, yet its name map must hold "Lives" alone.
HELIX_DEFINE_SCRIPT(ActorEvents_Builder, ActorScript) { c.attribute("Lives", &ActorEvents_Builder::_Lives); }

// Declares a field it already has: a mistake in the script itself.
class ActorEvents_Clash : public ActorScript {
  HELIX_SCRIPT(ActorEvents_Clash)
 public:
  double _Speed = 0;
  double again = 0;
};

// A derived name that is taken gets a number, but an explicit one cannot be changed silently.
// Asking for "_Speed" a second time is therefore an error.
HELIX_DEFINE_SCRIPT(ActorEvents_Clash, ActorScript) {
  c.attribute("Speed", &ActorEvents_Clash::_Speed).attribute("Speed again", "_Speed", &ActorEvents_Clash::again);
}

}  // namespace quorvel::behavior::builder_test

namespace {

using quorvel::behavior::Script;
using quorvel::behavior::builder_test::ActorEvents_Builder;
using quorvel::behavior::builder_test::ActorEvents_Clash;
using quorvel::behavior::builder_test::Design_3_3_Still;
using quorvel::behavior::builder_test::Design_7_7_Mover;
using quorvel::behavior::builder_test::SceneEvents_Builder;
using runtime::Dynamic;
using NameMap = std::vector<std::pair<std::string, std::string>>;

class ScriptBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ActorEvents_Clash is left out, because asking for its class throws and would fail every test
    // of this fixture.
    runtime::registerClasses<Design_7_7_Mover, Design_3_3_Still, SceneEvents_Builder, ActorEvents_Builder>();
  }
  template <class T>
  static std::shared_ptr<T> make(const char* name, std::vector<Dynamic> args) {
    // Gives null when the made object is of another class, so tests assert the pointer before
    // relying on it.
    return std::dynamic_pointer_cast<T>(runtime::createInstance(name, args));
  }
  std::shared_ptr<Design_7_7_Mover> mover() {
    // An actor script takes three arguments with its actor in second place; the scene scripts
    // below are made with two.
    return make<Design_7_7_Mover>("scripts.Design_7_7_Mover", {0, Dynamic(owner), Dynamic()});
  }
  // Copies the map into a vector so that comparing it also compares the order of the entries.
  static NameMap nameMapOf(const Script& script) {
    NameMap listed;
    for (const auto& [display, field] : script.nameMap.asStringMap().items)
      listed.emplace_back(display, field.toString());
    return listed;
  }
  std::shared_ptr<quorvel::models::Actor> owner = std::make_shared<quorvel::models::Actor>();
};

TEST_F(ScriptBuilderTest, AScriptIsMadeByNameWithEveryAttributeAtItsDeclaredDefault) {
  auto script = mover();
  ASSERT_TRUE(script);
  EXPECT_EQ(script->getClass().name(), "scripts.Design_7_7_Mover");
  EXPECT_TRUE(script->getClass().isSubclassOf(quorvel::behavior::ActorScript::staticClass()));
  EXPECT_EQ(Dynamic(script).toString(), "Design_7_7_Mover") << "the short class name is its text form";
  EXPECT_EQ(script->actor, owner);
  EXPECT_EQ(script->inits, 0) << "making a script does not start it";
  // The expected values carry their kinds too: 30.0 and not 30, an empty text for _Mode, null for
  // _Zone. Both value and type are checked for each.
  const std::vector<std::pair<const char*, Dynamic>> defaults = {
      {"_DownControl", Dynamic()}, {"_Speed", 30.0}, {"_UseControls", true}, {"_PreferVertical", false}, {"_Mode", ""},
      {"_Zone", Dynamic()},        {"x", 0.0},       {"initAngle", 90.0},
  };
  for (const auto& [field, value] : defaults) {
    const Dynamic read = script->getField(field);
    EXPECT_EQ(read, value) << field;
    EXPECT_EQ(read.type(), value.type()) << field;
  }
}

TEST_F(ScriptBuilderTest, TheNameMapListsEachDisplayNameWithItsFieldInDeclarationOrder) {
  // The four scripts cover the "Actor" entry placed by hand, placed by the form, absent for an
  // actor type's events, and absent for a scene.
  const std::vector<std::pair<Dynamic, NameMap>> cases = {
      {Dynamic(mover()),
       {{"Down Control", "_DownControl"},
        {"Actor", "actor"},
        {"Speed", "_Speed"},
        {"Use Controls", "_UseControls"},
        {"Prefer Vertical", "_PreferVertical"},
        {"Mode", "_Mode"},
        {"Zone", "_Zone"},
        {"x", "x"},
        {"Initial Angle", "initAngle"}}},
      {Dynamic(make<Design_3_3_Still>("scripts.Design_3_3_Still", {0, Dynamic(owner), Dynamic()})),
       {{"Actor", "actor"}, {"Speed", "_Speed"}}},
      {Dynamic(make<ActorEvents_Builder>("scripts.ActorEvents_Builder", {0, Dynamic(owner), Dynamic()})),
       {{"Lives", "_Lives"}}},
      {Dynamic(make<SceneEvents_Builder>("scripts.SceneEvents_Builder", {0, Dynamic()})),
       {{"Win?", "_Win"},
        {"1-6", "_16"},
        {"Region 1", "_Region1"},
        {"Region1", "_Region12"},
        {"Viral Genome Count", "_ViralGenomeCount"}}},
  };
  for (const auto& [made, expected] : cases) {
    const auto& script = *made.as<Script>();
    EXPECT_EQ(nameMapOf(script), expected) << made.toString();
    for (const auto& [display, field] : expected) EXPECT_EQ(script.toInternalName(display), field);
  }
  auto mine = mover();
  // Goes the whole way a lookup by display name takes: "Actor" becomes the field name "actor", and
  // reading that field gives the owner.
  EXPECT_EQ(mine->getField(mine->toInternalName("Actor")).as<quorvel::models::Actor>(), owner);
}

TEST_F(ScriptBuilderTest, AValueWrittenByNameTakesTheKindOfItsAttribute) {
  auto script = mover();
  auto region = std::make_shared<quorvel::models::Region>();
  struct Case {
    const char* field;
    Dynamic written;
    Dynamic read;
  };
  // All cases write to one script in turn, so earlier values matter. "yes" follows a write that
  // left true, and the actor follows a stored region: an unsuitable value thus resets the field to
  // false or null and does not leave the old one. For numbers, 0.5 has whole part 0 and reads
  // false, while -1.5 has -1 and reads true.
  const std::vector<Case> cases = {
      {"_Speed", 5, 5.0},  // an integer widens to a number
      {"_UseControls", 2, true},
      {"_UseControls", 0.5, false},  // a number counts by its whole part
      {"_UseControls", -1.5, true},
      {"_UseControls", "yes", false},  // neither a boolean nor a number
      {"_UseControls", Dynamic(owner), false},
      {"_UseControls", true, true},
      {"_Mode", 3, "3"},  // a text takes the text form
      {"_Zone", Dynamic(region), Dynamic(region)},
      {"_Zone", Dynamic(owner), Dynamic()},  // an actor is no region
      {"_Zone", "Region 0", Dynamic()},
      {"initAngle", 45, 45.0},
      {"_DownControl", "down", "down"},
  };
  for (const auto& c : cases) {
    script->setField(c.field, c.written);
    const Dynamic read = script->getField(c.field);
    EXPECT_EQ(read, c.read) << c.field << " <- " << c.written.toString();
    EXPECT_EQ(read.type(), c.read.type()) << c.field << " <- " << c.written.toString();
  }
  // Read from the member itself, to show that the write by name reached the C++ field.
  EXPECT_EQ(script->initAngle, 45);
}

TEST_F(ScriptBuilderTest, ANameNoLevelKnowsReadsAsNullAndCannotBeWritten) {
  auto script = mover();
  Dynamic self(script);
  EXPECT_TRUE(self.get("nope").isNull());
  // Reading is lenient and writing strict: an unknown name reads as null, but a write to it is an
  // error that names the field.
  EXPECT_EQ(testing_support::errorOf([&] { self.set("nope", 1); }), "Invalid field:nope");
  // Display names are translated by toInternalName; a direct write does not do that, so "Speed"
  // fails where "_Speed" would work.
  EXPECT_EQ(testing_support::errorOf([&] { self.set("Speed", 1); }), "Invalid field:Speed")
      << "a display name is no field";
  EXPECT_EQ(script->_Speed, 30);
}

TEST_F(ScriptBuilderTest, TheFieldListPutsTheClassOwnFieldsFirstThenActorThenTheScriptBase) {
  const std::vector<std::string> script = {
      "wrapper", "propertyChangeListeners", "equalityPairs", "checkProperties", "nameMap", "scriptInit"};
  // The "actor" entry belongs to the ActorScript level and so comes after the class's own fields.
  // Scene scripts have no such level and go straight on to the script base.
  std::vector<std::string> mover = {"_DownControl", "_Speed", "_UseControls", "_PreferVertical", "_Mode", "_Zone", "x",
                                    "initAngle",    "actor"};
  mover.insert(mover.end(), script.begin(), script.end());
  std::vector<std::string> scene = {"_Win", "_16", "_Region1", "_Region12", "_ViralGenomeCount"};
  scene.insert(scene.end(), script.begin(), script.end());
  EXPECT_EQ(Design_7_7_Mover::staticClass().fieldNames(), mover);
  EXPECT_EQ(SceneEvents_Builder::staticClass().fieldNames(), scene);
}

TEST_F(ScriptBuilderTest, AScriptMadeWithoutConstructionHasNoMapsAndNoDefaults) {
  // No constructor runs, so the declared defaults 30, true and 90 must be absent, and the base
  // class's maps are null and not empty.
  auto made = std::dynamic_pointer_cast<Design_7_7_Mover>(runtime::createEmptyInstance("scripts.Design_7_7_Mover"));
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->nameMap.isNull());
  EXPECT_TRUE(made->propertyChangeListeners.isNull());
  EXPECT_TRUE(made->equalityPairs.isNull());
  EXPECT_TRUE(made->wrapper.expired());
  EXPECT_EQ(made->actor, nullptr);
  EXPECT_EQ(made->_Speed, 0);
  EXPECT_FALSE(made->_UseControls);
  EXPECT_EQ(made->initAngle, 0);
  EXPECT_EQ(made->_Mode, "");
  EXPECT_EQ(made->toInternalName("Speed"), "Speed") << "no name map: names stay as they are";
  EXPECT_EQ(made->inits, 0);
  // A class name nobody registered is an error here, not a null result.
  EXPECT_EQ(testing_support::errorOf([] { runtime::createEmptyInstance("scripts.Nowhere"); }),
            "Class not found: scripts.Nowhere");
}

TEST_F(ScriptBuilderTest, TheBaseOperationsAreCalledByNameAndReachTheDeclaredOverrides) {
  auto scene = make<SceneEvents_Builder>("scripts.SceneEvents_Builder", {0, Dynamic()});
  // The declaration of this script lists no methods; init is callable by name through the base
  // class and still reaches the override.
  Dynamic(scene).callMethod("init", {});
  EXPECT_EQ(scene->inits, 1);
  Dynamic(scene).callMethod("forwardMessage", std::vector<Dynamic>{"anything"});  // the empty one
  Dynamic(scene).callMethod("disableThisBehavior", {});                           // no behaviour: nothing

  // A null actor is accepted, since forwarding a message does not need one.
  auto actor = make<ActorEvents_Builder>("scripts.ActorEvents_Builder", {0, Dynamic(), Dynamic()});
  Dynamic(actor).callMethod("forwardMessage", std::vector<Dynamic>{"hit"});
  EXPECT_EQ(actor->forwarded, std::vector<std::string>{"hit"});
}

TEST_F(ScriptBuilderTest, AnActorScriptKeepsTheActorItWasMadeForAndNothingElse) {
  auto script = make<ActorEvents_Builder>("scripts.ActorEvents_Builder", {0, Dynamic(owner), Dynamic()});
  ASSERT_TRUE(script);
  EXPECT_EQ(script->actor, owner);
  EXPECT_EQ(script->ownActor(), owner.get());
  EXPECT_EQ(script->_Lives, 3);
  auto region = std::make_shared<quorvel::models::Region>();
  // Creation tolerates missing or unsuitable arguments: with none at all, or with a text in the
  // actor's place, the script is made and its actor is null.
  const std::vector<std::pair<std::vector<Dynamic>, std::shared_ptr<quorvel::models::Actor>>> cases = {
      {{}, nullptr},
      {{0, Dynamic("not an actor"), Dynamic()}, nullptr},
      {{0, Dynamic(region), Dynamic()}, region},  // a region is an actor
  };
  for (const auto& [args, expected] : cases)
    EXPECT_EQ(make<ActorEvents_Builder>("scripts.ActorEvents_Builder", args)->actor, expected);
}

TEST_F(ScriptBuilderTest, TheFieldNameRuleKeepsLettersAndDigitsAndNumbersAClash) {
  const auto& cls = SceneEvents_Builder::staticClass();
  // The rule is asked against the fields the class already has. For "Region1" the base name
  // _Region1 is taken, then 2 is tried and taken, so 3 is used. A display name without letters or
  // digits leaves just the underscore.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Fresh Name", "_FreshName"},  // not taken
      {"Win!", "_Win2"},             // "_Win" is taken
      {"Region1", "_Region13"},      // "_Region1" and "_Region12" are taken
      {"", "_"},
  };
  for (const auto& [display, field] : cases) EXPECT_EQ(quorvel::behavior::attributeFieldName(display, cls), field);
}

TEST_F(ScriptBuilderTest, AScriptThatDeclaresAFieldTwiceIsRefusedWhenItsClassIsMade) {
  // The error appears when the class object is first asked for, before any script of the class is
  // made.
  EXPECT_THROW(ActorEvents_Clash::staticClass(), std::logic_error);
}

}  // namespace
