// The attribute value conversions by name, as the registry finds them after
// the readers' start-up: each static converts what the writer stored and
// read back, and every view of the wrong kind is a text error.
#include <gtest/gtest.h>

#include "com/quorvel/engine/StoredValues.h"
#include "com/quorvel/io/IoStartup.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "vrk/io/VrkReader.h"

namespace {

using quorvel::models::behaviors::BehaviorInstance;
using runtime::Dynamic;
using testing_support::describe;
using testing_support::dynamicList;
using testing_support::errorOf;
using testing_support::mapList;
using namespace quorvel::io::vrk;

// Runs the start-up before each lookup, so a test need not care whether the class is registered
// yet. Errors thrown by the conversion itself pass through to the caller.
Dynamic convert(const char* name, const std::vector<Dynamic>& args) {
  quorvel::io::startup();
  const runtime::Class* cls = runtime::findClass("com.quorvel.io.AttributeValues");
  if (!cls) throw std::runtime_error("AttributeValues is not registered");
  return cls->callStatic(name, args);
}

// Attribute values, attachments and a declaration, written and read back.
class AttributeValuesByName : public testing::Test {
 protected:
  // Writes one file whose root holds three things, an attribute list, a snippet list and a
  // declaration, then reads it back so that the conversions get real reader views.
  void SetUp() override {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto attributeList = std::make_shared<::vrk::io::VrkRecordList<VrkAttribute>>(&out);
    // The number of records is fixed before the first is filled, and each call of next moves on to
    // the following one. A record is therefore completed before next is called again.
    attributeList->allocateNew(3);
    auto& number = attributeList->next();
    number.setId(7), number.setType("number"), number.setValue(3.5);
    auto& list = attributeList->next();
    list.setId(8), list.setType("list");
    // Lists and maps are built in the same writer as the record that refers to them, and are
    // stored through the writer's setField.
    out.setField(list, "value", dynamicList(out, {1, "a", true}));
    auto& map = attributeList->next();
    map.setId(9), map.setType("map");
    out.setField(map, "value",
                 mapList(out, {{"a", 1}, {"b", dynamicList(out, {2, 3})}, {"c", mapList(out, {{"d", 4}})}}));

    auto snippetList = std::make_shared<::vrk::io::VrkRecordList<VrkSnippet>>(&out);
    snippetList->allocateNew(2);
    auto& on = snippetList->next();
    on.setId(12), on.setEnabled(true);
    auto& property = on.createProperties(1).next();
    property.setId(1), property.setType("number"), property.setValue(2.0);
    snippetList->next().setId(3);  // disabled

    auto declarationView = std::make_shared<VrkAttributeDef>(&out);
    declarationView->allocateNew();
    declarationView->setType("list");
    out.setField(*declarationView, "defaultValue", dynamicList(out, {4, 5}));

    out.setRoot(dynamicList(out, {Dynamic(attributeList), Dynamic(snippetList), Dynamic(declarationView)}));
    reader->readData(out.finish());
    // The root list is read in the order it was written: attributes, snippets, declaration.
    // Changing one order without the other would hand the tests the wrong views.
    auto root = reader->getRoot().as<::vrk::io::VrkDynamicList>();
    attributes = root->readObject();
    snippets = root->readObject();
    declaration = root->readObject();
  }
  // Element `i` of the attribute list, through its flyweight.
  Dynamic attribute(int i) {
    // Starts from a fresh view of the root, so that stepping through the list does not move the
    // shared attributes view. For i = 2 the loop steps three times and stops on the map.
    Dynamic list = reader->getRoot().as<::vrk::io::VrkDynamicList>()->readObject();
    Dynamic element;
    for (int k = 0; k <= i; ++k) element = list.callMethod("getNextObject", {});
    // The element is a view handed out by the list, so the list is kept for as long as the test
    // runs.
    keep.push_back(list);
    return element;
  }

  // Declared before the views, so it is destroyed after them; they read from its data.
  std::shared_ptr<::vrk::io::VrkReader> reader = std::make_shared<::vrk::io::VrkReader>(Typedefs::get(), false, false);
  Dynamic attributes, snippets, declaration;
  std::vector<Dynamic> keep;
};

TEST_F(AttributeValuesByName, EachConversionRunsByName) {
  // Keys are the attribute ids, and each value is converted by the type name stored beside it.
  EXPECT_EQ(describe(convert("readBehaviorProperties", {attributes})),
            "{7: 3.5f, 8: [1, 'a', true], 9: {a: 1, b: [2, 3], c: {d: 4}}}");
  EXPECT_EQ(describe(convert("readAttribute", {"number", attribute(0)})), "3.5f");
  // The type name passed in decides the conversion, not the one stored in the record. A value that
  // does not fit gives null instead of an error.
  EXPECT_EQ(describe(convert("readAttribute", {"list", attribute(0)})), "null") << "a number is no list";
  EXPECT_EQ(describe(convert("readAttribute", {"map", attribute(2)})), "{a: 1, b: [2, 3], c: {d: 4}}");
  EXPECT_EQ(describe(convert("readAttributeDef", {"list", declaration})), "[4, 5]");
  // "List" with a capital is not a known type name, so the value comes back as the unconverted
  // view.
  EXPECT_EQ(describe(convert("readAttributeDef", {"List", declaration})), "<vrk.io.VrkDynamicList>");

  Dynamic storedList = attribute(1).callMethod("getValue", {});
  EXPECT_EQ(describe(convert("readList", {storedList})), "[1, 'a', true]");
  Dynamic storedMap = attribute(2).callMethod("getValue", {});
  EXPECT_EQ(describe(convert("readMap", {storedMap})), "{a: 1, b: [2, 3], c: {d: 4}}");
  // A null list or map is a valid stored value and converts to null. The conversions that need a
  // record or a record list treat null as an error, as the next test shows.
  EXPECT_TRUE(convert("readList", {Dynamic()}).isNull());
  EXPECT_TRUE(convert("readMap", {Dynamic()}).isNull());

  Dynamic behaviors = convert("readBehaviors", {snippets});
  ASSERT_TRUE(behaviors.isStringMap());
  ASSERT_EQ(behaviors.asStringMap().items.size(), 1u) << "the disabled attachment is left out";
  auto twelve = behaviors.get("12").as<BehaviorInstance>();
  ASSERT_TRUE(twelve);
  EXPECT_EQ(describe(twelve->values), "{1: 2f}");
}

TEST_F(AttributeValuesByName, ViewsOfTheWrongKindAreTextErrors) {
  struct Case {
    const char* name;
    std::vector<Dynamic> args;
    std::string error;
  };
  // A list of records of the wrong type gives "Invalid Cast", as when readBehaviors gets
  // attributes. A value that is not a record list at all, such as a dynamic list or a single
  // record, gives BAD_CAST there. readList wants a dynamic list, so a record list is a BAD_CAST
  // for it too.
  const std::vector<Case> cases = {
      {"readMap", {attributes}, "Invalid Cast"},
      {"readMap", {attribute(1).callMethod("getValue", {})}, runtime::BAD_CAST},
      {"readList", {attributes}, runtime::BAD_CAST},
      {"readList", {5}, runtime::BAD_CAST},
      {"readAttribute", {"list", Dynamic()}, runtime::NULL_OBJECT_REFERENCE},
      {"readAttribute", {"list", declaration}, runtime::BAD_CAST},
      {"readAttributeDef", {"map", Dynamic()}, runtime::NULL_OBJECT_REFERENCE},
      {"readAttributeDef", {"map", attribute(0)}, runtime::BAD_CAST},
      {"readBehaviors", {Dynamic()}, runtime::NULL_OBJECT_REFERENCE},
      {"readBehaviors", {attributes}, "Invalid Cast"},
      {"readBehaviorProperties", {snippets}, "Invalid Cast"},
      {"readBehaviorProperties", {declaration}, runtime::BAD_CAST},
  };
  // The arguments were built with the table, so an error caught here comes from the conversion and
  // not from preparing its input.
  for (const auto& c : cases) EXPECT_EQ(errorOf([&] { convert(c.name, c.args); }), c.error) << c.name;
}

}  // namespace
