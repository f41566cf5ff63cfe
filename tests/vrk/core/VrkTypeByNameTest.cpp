// The type system by name: the basic types, record types and their fields,
// typedef sets and stored types answer with the shared objects the readers
// use, the building operations run with their arguments checked, and what
// would break a type shared by every reader is a text error.
#include <gtest/gtest.h>

#include "support/ErrorText.h"
#include "vrk/ByName.h"
#include "vrk/core/HeaderRecords.h"
#include "vrk/core/SubstituteType.h"
#include "vrk/io/VrkDynamicHelper.h"

using namespace vrk;
using core::VrkTypes;
using runtime::Dynamic;
using testing_support::errorOf;
using vrktest::call;

namespace {

// A basic type as scripts hold it.
Dynamic basic(const core::VrkType* type) {
  // VrkTypes hands out raw const pointers, so the owner is found again through weak_from_this();
  // the Dynamic then holds the very same object, which the identity checks below rely on. lock()
  // gives a null pointer for an object that no shared_ptr owns.
  return Dynamic(std::const_pointer_cast<runtime::Object>(type->weak_from_this().lock()));
}

TEST(VrkTypeByName, BasicTypesAreReadOnlyStaticsOfVrkTypes) {
  const runtime::Class& types = vrktest::registered("vrk.core.VrkTypes");
  struct Row {
    const char* member;
    const core::VrkType* type;
    const char* name;
    int32_t size;
  };
  // A size is what a value takes in a record or list slot, not the length of its content: a list
  // slot holds the 4-byte address of its block, while a dynamic slot takes 8 bytes.
  const Row rows[] = {{"BOOLEAN", VrkTypes::BOOLEAN, "boolean", 1}, {"INTEGER", VrkTypes::INTEGER, "integer", 4},
                      {"FLOAT", VrkTypes::FLOAT, "float", 4},       {"STRING", VrkTypes::STRING, "string", 4},
                      {"LIST", VrkTypes::LIST, "list", 4},          {"DYNAMIC", VrkTypes::DYNAMIC, "dynamic", 8}};
  for (const auto& row : rows) {
    Dynamic type = types.getStatic(row.member);
    ASSERT_TRUE(type.isObject()) << row.member;
    // Comparing raw pointers shows that the script gets the shared object itself; an equal copy
    // would fail here.
    EXPECT_EQ(type.asObject().get(), row.type) << row.member;
    EXPECT_EQ(type.get("name"), Dynamic(row.name));
    EXPECT_EQ(type.get("size"), Dynamic(row.size));
    EXPECT_EQ(call(type, "toString"), Dynamic(std::string("VrkType [name=") + row.name + "]"));
    EXPECT_EQ(errorOf([&] { call(type, "createInstance", {}); }),
              std::string("Can't create an instance of type ") + row.name);
    // The static field must have no setter, as a type replaced from a script would no longer be
    // the one the C++ code compares against.
    EXPECT_FALSE(types.findStaticField(row.member)->set) << row.member << " is never replaced";
  }
}

TEST(VrkTypeByName, RecordTypesShowTheirLayoutAndMakeTheirViews) {
  auto reader = std::make_shared<io::VrkReader>(&vrktest::TestTypedefs::get(), false, true);
  reader->readData(vrktest::smallFile(vrktest::TestTypedefs::get()));
  Dynamic io(reader);
  Dynamic child(vrktest::TestChild::TEST_CHILD);
  EXPECT_EQ(child.get("name"), Dynamic("TestChild"));
  // The parent's boolean and integer take 1 + 4 = 5 bytes and the child's own string slot 4 more,
  // which gives 9; the label therefore starts at 5.
  EXPECT_EQ(child.get("size"), Dynamic(9));
  EXPECT_EQ(child.get("parent"), Dynamic(vrktest::TestFlag::TEST_FLAG));
  EXPECT_EQ(call(child, "getParent"), Dynamic(vrktest::TestFlag::TEST_FLAG));

  Dynamic fields = child.get("fields");
  ASSERT_EQ(fields.length(), 1u) << "own fields only";
  EXPECT_EQ(call(child, "getFields").at(0), fields.at(0));
  Dynamic label = fields.at(0);
  EXPECT_EQ(label.asObject().get(), vrktest::TestChild::label);
  EXPECT_EQ(label.get("name"), Dynamic("label"));
  EXPECT_EQ(label.get("type"), basic(VrkTypes::STRING));
  EXPECT_EQ(call(label, "getType"), basic(VrkTypes::STRING));
  EXPECT_EQ(label.get("address"), Dynamic(5)) << "after the parent's boolean and integer";

  Dynamic view = call(child, "createInstance", {io});
  EXPECT_EQ(view.asObject()->getClass().name(), "test.TestChild");
  EXPECT_EQ(call(view, "getVrk"), io);
  // The instantiator can also be read as a property and called directly. It makes a view of its
  // own: made and view have the same type and I/O object, yet they must differ because they are
  // two objects.
  Dynamic made = child.get("instantiator")(io);
  EXPECT_EQ(call(made, "getVrkType"), child);
  EXPECT_NE(made, view);

  Dynamic list = call(child, "createList", {io});
  EXPECT_EQ(list.asObject()->getClass().name(), "vrk.io.VrkList");
  // The list carries the record type as its element type, and its obj is a view of that same type,
  // so both have to lead back to child.
  EXPECT_EQ(list.get("type"), child);
  EXPECT_EQ(call(list.get("obj"), "getVrkType"), child);
}

TEST(VrkTypeByName, ATypeIsBuiltByNameInTheOrderItsInvariantsNeed) {
  vrktest::TestTypedefs::get();  // builds the test schema's types
  auto built = std::make_shared<core::ComposedType>("Built");
  Dynamic t(built);
  // The parent has to come before the fields, because a new field is placed at the type's current
  // size. Inheriting TestFlag makes that size 5, so ratio lands at address 5 and its 4 bytes bring
  // the size to 9.
  call(t, "inherit", {Dynamic(vrktest::TestFlag::TEST_FLAG)});
  EXPECT_EQ(t.get("size"), Dynamic(5));
  Dynamic ratio = call(t, "createField", {"ratio", basic(VrkTypes::FLOAT)});
  EXPECT_EQ(ratio.get("address"), Dynamic(5));
  EXPECT_EQ(t.get("size"), Dynamic(9));
  // getFields lists a type's own fields, so ratio is at index 0 although the parent has fields
  // too; findField also searches the parent, which is how count is found.
  EXPECT_EQ(call(t, "getFields").at(0), ratio);
  ASSERT_NE(built->findField("count"), nullptr) << "its parent's fields come first";

  // A second inherit would shift the start of fields that already have addresses, so it is
  // refused, and the parent and the size of 9 must be the same afterwards.
  EXPECT_NE(errorOf([&] {
              call(t, "inherit", {Dynamic(vrktest::TestPoint::TEST_POINT)});
            }).find("Built has its parent and fields already"),
            std::string::npos);
  EXPECT_EQ(built->getParent(), vrktest::TestFlag::TEST_FLAG.get());
  EXPECT_EQ(built->getSize(), 9);

  // Lower derives from Upper first, so the reverse step would close a loop in the parent chain,
  // and a walk up that chain would not end. A type given as its own parent is the shortest such
  // loop and gets the same error.
  auto upper = std::make_shared<core::ComposedType>("Upper");
  auto lower = std::make_shared<core::ComposedType>("Lower");
  call(Dynamic(lower), "inherit", {Dynamic(upper)});
  EXPECT_EQ(errorOf([&] { call(Dynamic(upper), "inherit", {Dynamic(lower)}); }),
            "ComposedType.inherit: Upper can't derive from Lower, which derives from it");
  EXPECT_EQ(errorOf([&] { call(Dynamic(upper), "inherit", {Dynamic(upper)}); }),
            "ComposedType.inherit: Upper can't derive from Upper, which derives from it");
  EXPECT_EQ(upper->getParent(), nullptr);

  // A missing type argument gets a message naming the field, while an argument of the wrong kind,
  // here the number 4, fails as a bad cast. Both must be refused before the size grows.
  EXPECT_EQ(errorOf([&] { call(t, "createField", {"nothing"}); }),
            "ComposedType.createField: the field nothing needs a type");
  EXPECT_EQ(errorOf([&] { call(t, "createField", {"number", 4}); }), runtime::BAD_CAST);
  EXPECT_EQ(built->getSize(), 9) << "a refused field adds nothing";
}

// A record type whose instantiator a script replaces, put back afterwards:
// the test schema's types are shared by the whole test program.
class InstantiatorByName : public testing::Test {
 protected:
  void SetUp() override {
    vrktest::TestTypedefs::get();  // builds the test schema's types
    point = Dynamic(vrktest::TestPoint::TEST_POINT);
  }
  void TearDown() override {
    // The script functions set by these tests capture locals of the test body by reference, such
    // as made and other. Left on the shared type, one could be called after those locals are gone.
    // TearDown runs even when an assertion ends the test early.
    vrktest::TestPoint::TEST_POINT->setInstantiator(
        [](io::VrkIO* io) -> std::shared_ptr<core::VrkObject> { return std::make_shared<vrktest::TestPoint>(io); });
  }
  Dynamic point;
};

TEST_F(InstantiatorByName, AScriptInstantiatorMakesTheViewsReadersUse) {
  auto writer = std::make_shared<io::VrkWriter>(&vrktest::TestTypedefs::get());
  Dynamic w(writer);
  int made = 0;
  // The function counts its calls, so made tells whether a view came from the script or from
  // somewhere else. It builds the point on the I/O object passed as its first argument, as the
  // type requires.
  call(point, "setInstantiator", {Dynamic::function([&](runtime::Args a) {
         ++made;
         return Dynamic(std::make_shared<vrktest::TestPoint>(a[0].as<io::VrkIO>().get()));
       })});
  Dynamic view = call(point, "createInstance", {w});
  EXPECT_EQ(call(view, "getVrkType"), point);
  EXPECT_EQ(made, 1);

  // A record read from a slot is made by it too.
  call(view, "allocateNew");
  // A dynamic slot takes 8 bytes. The view needs its own record first, from allocateNew, since the
  // slot is written to refer to that record.
  int32_t slot = writer->allocate(8);
  writer->writeValue(slot, view);
  Dynamic read = io::VrkDynamicHelper::readDynamic(*writer, slot);
  EXPECT_EQ(made, 2);
  // The read gives a second view made by the script, so the addresses are compared rather than the
  // objects: both views must point at one record.
  EXPECT_EQ(read.get("address"), view.get("address"));
}

TEST_F(InstantiatorByName, AnInstantiatorMustGiveAViewOfItsTypeOnItsIo) {
  auto writer = std::make_shared<io::VrkWriter>(&vrktest::TestTypedefs::get());
  auto other = std::make_shared<io::VrkWriter>(&vrktest::TestTypedefs::get());
  Dynamic w(writer);
  struct Case {
    const char* what;
    std::function<Dynamic(runtime::Args)> make;
  };
  // The results go from no object at all to near misses. The last two involve the right record
  // type but fail for another reason: one point sits on the wrong writer, and the other result is
  // a list of points, not a point.
  const std::vector<Case> cases = {
      {"nothing", [](runtime::Args) { return Dynamic(); }},
      {"a number", [](runtime::Args) { return Dynamic(3); }},
      {"a view of another type",
       [](runtime::Args a) { return Dynamic(std::make_shared<vrktest::TestFlag>(a[0].as<io::VrkIO>().get())); }},
      {"a view on another I/O",
       [&](runtime::Args) { return Dynamic(std::make_shared<vrktest::TestPoint>(other.get())); }},
      {"a list view",
       [](runtime::Args a) { return Dynamic(vrktest::TestPoint::new_TestPoint_list(a[0].as<io::VrkIO>().get())); }},
  };
  for (const auto& c : cases) {
    // Setting the function succeeds in each case, because its result can't be known until it runs;
    // the error comes from createInstance, which checks what the function gave.
    call(point, "setInstantiator", {Dynamic::function(c.make)});
    EXPECT_NE(errorOf([&] {
                call(point, "createInstance", {w});
              }).find("The instantiator of TestPoint must give a new TestPoint view on the I/O it is given"),
              std::string::npos)
        << c.what;
  }
  // A value that isn't a function is refused at once, without waiting for createInstance. Null is
  // accepted and clears the instantiator, after which the type fails with the same message as a
  // basic type.
  EXPECT_EQ(errorOf([&] { call(point, "setInstantiator", {5}); }),
            "ComposedType.setInstantiator takes a function, not an Int");
  call(point, "setInstantiator", {Dynamic()});
  EXPECT_TRUE(point.get("instantiator").isNull());
  EXPECT_EQ(errorOf([&] { call(point, "createInstance", {w}); }), "Can't create an instance of type TestPoint");
}

TEST(VrkTypeByName, TypedefSetsNumberTheirTypesByName) {
  auto set = vrktest::sharedTypedefs();
  Dynamic s(set);
  Dynamic basicTypes = vrktest::registered("vrk.core.VrkTypedefSet").getStatic("basicTypes");
  ASSERT_EQ(basicTypes.length(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(basicTypes.at(i).asObject().get(), core::VrkTypedefSet::basicTypes()[i]);
  EXPECT_EQ(basicTypes.at(6), Dynamic(core::VrkHeader::VRK_HEADER));

  Dynamic types = s.get("types");
  Dynamic typecodes = s.get("typecodes");
  ASSERT_EQ(types.length(), set->getTypes().size());
  EXPECT_EQ(call(s, "getTypes").length(), types.length());
  ASSERT_TRUE(typecodes.isObjectMap());
  EXPECT_EQ(typecodes.asObjectMap().items.size(), types.length());
  // A type's index in the list is its typecode. The loop checks that the property, the typecode
  // map keyed by type object, and getTypecode agree on it for each type in the set.
  for (size_t code = 0; code < types.length(); ++code) {
    EXPECT_EQ(types.at(code).asObject().get(), set->getType(int32_t(code)));
    EXPECT_EQ(typecodes.asObjectMap().items.at(types.at(code).asObject()), Dynamic(int32_t(code)));
    EXPECT_EQ(call(s, "getTypecode", {types.at(code)}), Dynamic(int32_t(code)));
  }
  // The basic types hold codes 0 to 8, so 9 is the first type the schema adds. Codes on either
  // side of the range, -1 and the length itself, give null, not an error.
  EXPECT_EQ(call(s, "getType", {9}), Dynamic(vrktest::TestFlag::TEST_FLAG));
  EXPECT_TRUE(call(s, "getType", {-1}).isNull());
  EXPECT_TRUE(call(s, "getType", {int32_t(types.length())}).isNull());
  // An unknown type gets 0, which is also the code of boolean, so a result of 0 doesn't prove that
  // the type belongs to the set.
  EXPECT_EQ(call(s, "getTypecode", {Dynamic(std::make_shared<core::ComposedType>("Stranger"))}), Dynamic(0));
  EXPECT_EQ(call(s, "getHash"), Dynamic(vrktest::TEST_HASH));

  EXPECT_EQ(errorOf([&] { call(s, "addTypes"); }),
            "VrkTypedefSet.addTypes: the set is built; its types are numbered once");
  EXPECT_EQ(s.get("types").length(), types.length()) << "no type was appended without a typecode";
}

TEST(VrkTypeByName, StoredTypesMapTheirNamesByName) {
  vrktest::registered("vrk.core.reflect.SubstituteType");
  std::vector<std::shared_ptr<core::VrkField>> fields{std::make_shared<core::SubstituteField>("x", "integer", 4),
                                                      std::make_shared<core::SubstituteField>("later", "Later", 0)};
  // The two types name each other as parent on purpose. Until mapTypes runs these are just names,
  // so the loop can be stored and shows up only when both are resolved.
  auto pair = std::make_shared<core::SubstituteType>("Pair", "Later", fields, 8);
  auto later =
      std::make_shared<core::SubstituteType>("Later", "Pair", std::vector<std::shared_ptr<core::VrkField>>{}, 0);
  Dynamic p(pair);
  EXPECT_EQ(p.get("parentName"), Dynamic("Later"));
  EXPECT_EQ(call(p, "getFields").at(1).get("typeName"), Dynamic("Later"));
  EXPECT_EQ(vrktest::registered("vrk.core.reflect.SubstituteField").name(), fields[0]->getClass().name());

  Dynamic map = Dynamic::stringMap();
  map.set("integer", basic(VrkTypes::INTEGER));
  map.set("Later", Dynamic(later));
  map.set("Pair", Dynamic(pair));
  // mapTypes looks up the parent name and the field type names in the map. Later serves twice
  // here, as the parent of Pair and as the type of its second field.
  call(p, "mapTypes", {map});
  EXPECT_EQ(p.get("parent"), Dynamic(later));
  EXPECT_EQ(call(p, "getFields").at(0).get("type"), basic(VrkTypes::INTEGER));
  EXPECT_EQ(call(p, "getFields").at(1).get("type"), Dynamic(later));

  // Pair derives from Later by now, so resolving Later's parent to Pair would close the loop. It
  // is refused and Later stays without a parent.
  EXPECT_EQ(errorOf([&] { call(Dynamic(later), "mapTypes", {map}); }),
            "Stored type Later can't derive from Pair, which derives from it");
  EXPECT_EQ(later->getParent(), nullptr);
  Dynamic bad = Dynamic::stringMap();
  // The bad map has an entry under a name Pair needs, but its value is a number. Pair was resolved
  // earlier, so its parent shows whether a failed call left the old result alone.
  bad.set("Later", 5);
  EXPECT_EQ(errorOf([&] { call(p, "mapTypes", {bad}); }),
            "SubstituteType.mapTypes: the entry Later is an Int, not a type");
  EXPECT_EQ(errorOf([&] { call(p, "mapTypes", {}); }),
            "SubstituteType.mapTypes takes a map from type name to type, not null");
  EXPECT_EQ(pair->getParent(), later.get()) << "a refused map changes nothing";
}

}  // namespace
