// Attribute values and behaviour attachments written with the resource
// writer and read back: conversion by type name, and which attachments and
// values survive.
#include "com/quorvel/io/AttributeValues.h"

#include <gtest/gtest.h>

#include <functional>

#include "com/quorvel/engine/StoredValues.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "vrk/io/VrkReader.h"

namespace {

using quorvel::models::behaviors::BehaviorInstance;
using quorvel::io::AttributeValues;
using runtime::Dynamic;
using testing_support::describe;
using testing_support::dynamicList;
using testing_support::mapList;
using namespace quorvel::io::vrk;
using Writer = ::vrk::io::VrkWriter;

// Describes one attachment to write, independent of any writer, so a test can list its input as
// plain data.
struct Attachment {
  int32_t id;
  bool enabled;
  struct Value {
    int32_t id;
    std::string type;
    // A function and not a ready value, because a nested list or map has to be built in the writer
    // that readBack creates later.
    std::function<Dynamic(Writer&)> stored;
  };
  std::vector<Value> values;
};

// Writes the attachments as the root list and reads them back through
// `readBehaviors`; the reader is kept, since unconverted values are views on it.
class AttachmentsTest : public testing::Test {
 protected:
  // Writes and reads in one step. Each call replaces the reader, so views in an earlier result
  // must not be used after a second call.
  Dynamic readBack(const std::vector<Attachment>& attachments) {
    Writer out(Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkRecordList<VrkSnippet>>(&out);
    list->allocateNew(static_cast<int32_t>(attachments.size()));
    for (const auto& a : attachments) {
      std::vector<Dynamic> stored;
      // Keeps the order of the values, so that stored[i] belongs to values[i] when the properties
      // are filled below.
      for (const auto& v : a.values) stored.push_back(v.stored(out));
      auto& snippet = list->next();
      snippet.setId(a.id), snippet.setEnabled(a.enabled);
      // Reserves exactly as many properties as the loop fills; an attachment without values gets
      // an empty list.
      auto& properties = snippet.createProperties(static_cast<int32_t>(a.values.size()));
      for (size_t i = 0; i < a.values.size(); ++i) {
        auto& p = properties.next();
        p.setId(a.values[i].id), p.setType(a.values[i].type);
        out.setField(p, "value", stored[i]);
      }
    }
    out.setRoot(Dynamic(list));
    reader = std::make_unique<::vrk::io::VrkReader>(Typedefs::get(), false, false);
    reader->readData(out.finish());
    ::vrk::io::VrkRecordList<VrkSnippet> back(reader.get());
    // readBehaviors takes a typed list, so one is pointed at the address of the root instead of
    // casting the root's own view.
    back.setAddress(reader->getRoot().as<::vrk::io::VrkList>()->getAddress());
    return AttributeValues::readBehaviors(back);
  }
  std::unique_ptr<::vrk::io::VrkReader> reader;
};

// Wraps a literal so that the lambdas below return a Dynamic whatever the literal's type.
Dynamic value(const Dynamic& v) { return v; }

// Each case becomes one property of a single attachment, with its index in the table as the id.
// Case 4, for example, is read back under the key "4".
TEST_F(AttachmentsTest, ValuesAreConvertedByTheirTypeNameAlone) {
  struct Case {
    const char* what;
    std::string type;
    std::function<Dynamic(Writer&)> stored;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a number stays", "number", [](Writer&) { return value(3.5); }, "3.5f"},
      {"an integer stays", "int", [](Writer&) { return value(4); }, "4"},
      {"text stays", "text", [](Writer&) { return value("hi"); }, "'hi'"},
      {"an empty type name keeps the value", "", [](Writer&) { return value(true); }, "true"},
      {"a list becomes an array", "list",
       [](Writer& o) {
         return dynamicList(o, {1, "a", true});
       },
       "[1, 'a', true]"},
      {"a list of another kind is null", "list", [](Writer&) { return value(4); }, "null"},
      {"a list that is a map list is null", "list",
       [](Writer& o) {
         // A map list is stored as records, not as a dynamic list, so asking for a list gives null
         // here and not an error.
         return mapList(o, {{"a", 1}});
       },
       "null"},
      {"the null list is null", "list", [](Writer&) { return Dynamic(); }, "null"},
      {"an empty list is an empty array", "list", [](Writer& o) { return dynamicList(o, {}); }, "[]"},
      {"a list inside a list stays a view", "list",
       [](Writer& o) {
         // A list is converted one level deep: the 6 is a plain value, but the inner list is still
         // a view on the reader's data.
         return dynamicList(o, {dynamicList(o, {5}), 6});
       },
       "[<vrk.io.VrkDynamicList>, 6]"},
      {"type names are case-sensitive", "List", [](Writer& o) { return dynamicList(o, {1}); },
       "<vrk.io.VrkDynamicList>"},
      {"a map converts lists one level and maps at any depth", "map",
       [](Writer& o) {
         // Under a map, the list b becomes an array and the map c is converted in turn, down to
         // its own entries.
         return mapList(o, {{"a", 1}, {"b", dynamicList(o, {2, 3})}, {"c", mapList(o, {{"d", 4}})}});
       },
       "{a: 1, b: [2, 3], c: {d: 4}}"},
      {"a list inside a nested map is an array", "map",
       [](Writer& o) {
         // The two rules meet here: the maps c and d's holder are converted all the way, and d
         // becomes an array, but the list inside that array stays a view.
         return mapList(o, {{"c", mapList(o, {{"d", dynamicList(o, {dynamicList(o, {7})})}})}});
       },
       "{c: {d: [<vrk.io.VrkDynamicList>]}}"},
      {"a later key replaces an earlier one", "map",
       [](Writer& o) {
         // Entries are stored in order and may repeat a key. Reading assigns them one after
         // another, so k is first 1 and then 2.
         return mapList(o, {{"k", 1}, {"k", 2}});
       },
       "{k: 2}"},
      {"the null map is null", "map", [](Writer&) { return Dynamic(); }, "null"},
      {"an empty map list is an empty map", "map", [](Writer& o) { return mapList(o, {}); }, "{}"},
      {"a dynamic list is no map", "map", [](Writer& o) { return dynamicList(o, {1}); }, "null"},
      {"a string is no map", "map", [](Writer&) { return value("a"); }, "null"},
  };
  Attachment attachment{1, true, {}};
  for (size_t i = 0; i < cases.size(); ++i)
    attachment.values.push_back({static_cast<int32_t>(i), cases[i].type, cases[i].stored});
  Dynamic behaviors = readBack({attachment});
  auto instance = behaviors.get("1").as<BehaviorInstance>();
  // Stops the test here if the attachment is missing, since the loop below uses the pointer for
  // every case.
  ASSERT_TRUE(instance);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(describe(instance->values.get(std::to_string(i))), cases[i].expected) << cases[i].what;
}

TEST_F(AttachmentsTest, DisabledAttachmentsAreLeftOutAndALaterOneReplaces) {
  // The inner lambda captures n by value because it runs later, inside readBack, when the outer
  // call has long returned.
  auto number = [](double n) { return [n](Writer&) { return value(n); }; };
  Dynamic behaviors = readBack({
      {12, true, {{7, "number", number(1)}}},
      {3, false, {{1, "number", number(2)}}},
      {12, true, {{7, "number", number(3.5)}, {7, "int", number(4)}, {70, "number", number(5)}}},
      {20, true, {}},
  });
  ASSERT_TRUE(behaviors.isStringMap());
  std::vector<std::string> keys;
  for (const auto& [key, v] : behaviors.asStringMap().items) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"12", "20"})) << "the disabled attachment of behaviour 3 is absent";
  auto twelve = behaviors.get("12").as<BehaviorInstance>();
  EXPECT_EQ(twelve->behaviorID, 12);
  EXPECT_TRUE(twelve->enabled);
  // The key 7 is written as 1, then 3.5, then 4, and the last one stays. It reads as 4f although
  // its type name is "int": the name does not turn a stored double into an integer.
  EXPECT_EQ(describe(twelve->values), "{7: 4f, 70: 5f}") << "the later attachment, and its later value of 7";
  // An enabled attachment without properties is kept and has an empty map, not null.
  EXPECT_EQ(describe(behaviors.get("20").as<BehaviorInstance>()->values), "{}");
}

}  // namespace
