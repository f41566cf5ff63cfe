// Behaviour definitions of the test game read into behaviours with their
// attributes, directly and by name.
#include "com/quorvel/io/BehaviorReader.h"

#include <gtest/gtest.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "runtime/Class.h"

namespace {

using quorvel::models::behaviors::Attribute;
using quorvel::models::behaviors::Behavior;
using quorvel::io::BehaviorReader;
using runtime::Dynamic;
using testing_support::describe;
using testing_support::GameFiles;
using namespace quorvel::io::vrk;

// The behaviours file of the test game, with a view on each definition.
class BehaviorReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    Typedefs::get();
    reader.readData(GameFiles::behaviors());
    // The root arrives as a general list, so the typed list takes over its address to give access
    // to each definition.
    list.setAddress(reader.getRoot().as<::vrk::io::VrkList>()->getAddress());
  }
  // Searches the definitions from the start and builds the one with this id. The result is null
  // when no definition has it, so the tests assert it first.
  std::shared_ptr<Behavior> read(int32_t id) {
    // Setting the same address again rewinds the list. Without this a second read would carry on
    // where the previous one stopped.
    list.setAddress(list.getAddress());
    for (int32_t i = 0; i < list.length(); ++i) {
      auto& definition = list.next();
      if (definition.getId() == id) return BehaviorReader::readBehavior(definition);
    }
    return nullptr;
  }
  static std::shared_ptr<Attribute> attribute(const Behavior& b, const std::string& key) {
    return b.attributes.get(key).as<Attribute>();
  }
  ::vrk::io::VrkReader reader{Typedefs::get(), false, false};
  ::vrk::io::VrkRecordList<VrkSnippetDef> list{&reader};
};

// A definition is a template: it knows the name of its script class, but nothing is resolved or
// attached until it is put to use.
TEST_F(BehaviorReaderTest, ADefinitionHasNoOwnerNoEngineAndNoClass) {
  auto every = read(4);
  ASSERT_TRUE(every);
  EXPECT_EQ(every->ID, 4);
  EXPECT_EQ(every->name, "Every Type");
  EXPECT_EQ(every->classname, "scripts.Design_4_4_EveryType");
  EXPECT_EQ(every->type, "scene");
  EXPECT_FALSE(every->isEvent);
  EXPECT_TRUE(every->enabled);
  EXPECT_TRUE(every->drawable);
  EXPECT_TRUE(every->parent.isNull());
  // The engine is held weakly, so it has to be locked to see that there is none.
  EXPECT_EQ(every->engine.lock(), nullptr);
  EXPECT_EQ(every->cls, nullptr);
  EXPECT_FALSE(every->script);
  auto speed = attribute(*every, "0");
  ASSERT_TRUE(speed);
  EXPECT_TRUE(speed->parent.isNull());
  // The declared default is in value, 3 for speed; realValue is still unset after reading.
  EXPECT_TRUE(speed->realValue.isNull());
}

TEST_F(BehaviorReaderTest, AttributesAreKeyedByDecimalIdWithListAndMapDefaultsConverted) {
  auto every = read(4);
  ASSERT_TRUE(every);
  struct Row {
    const char* key;
    const char* fieldName;
    const char* type;
    std::string value;
  };
  // Expected values are in describe's notation: text is quoted and doubles end in f. Apart from
  // list and map, the stored value is kept as it is, so a sound or a font stays an id.
  const std::vector<Row> rows = {
      {"0", "speed", "int", "3"},
      {"1", "ratio", "float", "1.5f"},
      {"2", "distance", "number", "2.5f"},
      {"3", "active", "bool", "true"},
      {"4", "visible", "boolean", "false"},
      {"5", "tint", "color", "-16777216"},
      {"6", "targets", "actorgroup", "3"},
      {"7", "jump", "control", "'up'"},
      {"8", "glow", "effect", "'bloom'"},
      {"9", "pose", "animation", "'Walk'"},
      {"10", "best", "game-attribute", "'score'"},
      {"11", "label", "text", "'Hello'"},
      {"12", "hit", "sound", "11"},
      {"13", "spawn", "actortype", "-1"},
      {"14", "font", "font", "15"},
      {"15", "next", "scene", "1"},
      {"16", "items", "list", "[1, 'a', true]"},
      {"17", "table", "map", "{a: 1, b: [2, 3], c: {d: 4}}"},
      {"18", "actor", "actor", "'thisactor'"},
      {"19", "hinge", "joint", "0"},
      {"20", "zone", "region", "2"},
      {"100", "secret", "text", "'x'"},
  };
  // Comparing the counts catches an attribute that was read but has no row here.
  EXPECT_EQ(every->attributes.asStringMap().items.size(), rows.size());
  for (const auto& row : rows) {
    auto a = attribute(*every, row.key);
    ASSERT_TRUE(a) << row.key;
    EXPECT_EQ(a->ID, std::stoi(row.key));
    EXPECT_EQ(a->fieldName, row.fieldName);
    EXPECT_EQ(a->fullName, std::string("Full ") + row.fieldName);
    EXPECT_EQ(a->type, row.type);
    EXPECT_EQ(describe(a->value), row.value) << row.key;
    // The key is a C string, so it is compared with a std::string; comparing two C strings would
    // compare their addresses.
    EXPECT_EQ(a->hidden, row.key == std::string("100")) << row.key;
  }
}

// Being part of an event behaviour overrides what the attribute's own declaration says about
// hiding.
TEST_F(BehaviorReaderTest, EveryAttributeOfAnEventBehaviourIsHidden) {
  auto events = read(5);
  ASSERT_TRUE(events);
  EXPECT_TRUE(events->isEvent);
  EXPECT_EQ(events->type, "actor");
  // Checked first, because the loop below would pass without testing anything if the map were
  // empty.
  ASSERT_EQ(events->attributes.asStringMap().items.size(), 2u);
  for (const auto& [key, value] : events->attributes.asStringMap().items)
    EXPECT_TRUE(value.as<Attribute>()->hidden) << key << " is declared not hidden";
  EXPECT_EQ(describe(attribute(*events, "2")->value), "[]");
}

TEST_F(BehaviorReaderTest, ReachableByName) {
  const runtime::Class& cls = BehaviorReader::staticClass();
  list.setAddress(list.getAddress());
  // Steps past the first definition. The next one, taken below, is "Every Type".
  list.next();
  // A call by name needs an argument that can be held in a Dynamic, so a separate view is created
  // and pointed at the record instead of passing the list's own reference.
  auto definition = std::make_shared<VrkSnippetDef>(&reader);
  definition->setAddress(list.next().getAddress());
  Dynamic behavior = cls.callStatic("readBehavior", std::vector<Dynamic>{Dynamic(definition)});
  EXPECT_EQ(behavior.get("name").toString(), "Every Type");
  EXPECT_EQ(behavior.get("attributes").get("17").get("fullName").toString(), "Full table");
  EXPECT_EQ(behavior.get("cls").isNull(), true);

  auto& declarations = definition->getAttributes();
  auto declaration = std::make_shared<VrkAttributeDef>(&reader);
  // Takes the first declaration, speed, even though readBehavior has already walked through the
  // same attributes.
  declaration->setAddress(declarations.next().getAddress());
  // The second argument forces hiding: speed is visible when read as part of its behaviour, but
  // hidden here.
  Dynamic attribute = cls.callStatic("readAttribute", std::vector<Dynamic>{Dynamic(declaration), Dynamic(true)});
  EXPECT_EQ(attribute.get("fieldName").toString(), "speed");
  EXPECT_TRUE(attribute.get("hidden").toBool());
}

}  // namespace
